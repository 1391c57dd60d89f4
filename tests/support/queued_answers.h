#pragma once
// Answers for the window port's questions, queued by a test before the call
// that asks, and the questions asked, in order. A fixture clears both and
// gives the port an answer that takes the next queued key.

#include <deque>
#include <string>
#include <vector>

inline std::deque<int> &answers() {
    static std::deque<int> keys;
    return keys;
}

inline std::vector<std::string> &questions() {
    static std::vector<std::string> asked;
    return asked;
}

// The next queued key, or when_empty once the queue is used up (ESC unless
// the fixture says otherwise).
inline int next_queued_answer(int when_empty = 27) {
    if (answers().empty()) return when_empty;
    int key = answers().front();
    answers().pop_front();
    return key;
}
