#pragma once
// The message window: the two message rows, the more-prompt and the history.

void message_window_blank();
// The next message shows the more-prompt first.
void message_window_show();
void message_window_write(int attribute, const char *text);
int message_with_key(int key, int how, const char *text);
int recall_message();
