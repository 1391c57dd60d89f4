#pragma once
// The message window: the two message rows, the more-prompt and the history.

// The two rows as one text: characters 0..39 on row 0, 40..79 on row 1.
constexpr int message_columns = 80;
extern char message_text[message_columns + 1];
// Characters in message_text; 0 empty; -1 a message is on the screen and the
// next one shows the more-marker first.
extern int message_length;
// Where the text of the newest history entry begins in message_text; -1
// while a long message is being paged.
extern int message_start;
// Besides ESC and space, this key dismisses the more-marker (0: none); the
// key that last dismissed one is stored back here.
extern int more_extra_key;

constexpr int history_slots = 20;
constexpr int history_entry_size = 128;
struct message_history_record {
    char entries[history_slots][history_entry_size];
    int write_slot;
    int recall_slot;
    bool recording_suppressed;
};
extern message_history_record message_history;

void message_window_blank();
// The next message shows the more-prompt first.
void message_window_show();
void message_window_write(int attribute, const char *text);
// The same for the text of a question, whose last part may fill row 1: the
// answer is typed right after it, so no marker follows it.
void message_window_write_question(const char *text);
int message_with_key(int key, int how, const char *text);
int recall_message();
// Copies the text (cut to fit) into the history: into the next slot when
// new_entry is set, else over the newest entry.
void history_record(const char *text, bool new_entry);
// A question was answered: its text and the answer stay on the rows, but the
// next message does not wait for them (the buffer is empty).
void end_question();
// When a message is on the screen, shows its more-marker and waits for it to
// be dismissed, so that what is drawn next does not hide it unread; an
// answered question left on the rows is cleared instead, so that nothing of
// it stays beside what is drawn next.
void acknowledge_pending_message();
// Empties the history and the message state (a new run, or a test).
void reset_message_window();
