// The input thread of the UCI mode: while the engine ponders it reads the next line of standard
// input into keybuffer and sets keybuffer_ready; otherwise it waits until it is resumed.
#pragma once

extern char keybuffer[256];      // the line the thread read last
extern int keybuffer_ready;      // keybuffer holds a line (read and written atomically)
extern int input_thread_eof;     // the thread met the end of input (set with keybuffer_ready)

// Starts the thread waiting; false when it could not be created.
bool create_inputthread();
// Lets the waiting thread read one line. A request is never lost, whenever it comes.
void resume_inputthread();
// True once the thread exists.
bool inputthread_running();
