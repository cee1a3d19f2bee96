// The messages shown and the main log, caught for a test.
#pragma once

#include <cstdio>
#include <string>

// Catches what the readers show and log while it lives.
class MessageCatcher {
 public:
  MessageCatcher();
  ~MessageCatcher();
  MessageCatcher(const MessageCatcher&) = delete;
  MessageCatcher& operator=(const MessageCatcher&) = delete;
  const std::string& shown() const;  // the messages shown, each ended by '|'
  std::string logged() const;        // the main log's text
 private:
  void (*saved_show_)(const char*);
  FILE* saved_log_;
  FILE* log_;
};
