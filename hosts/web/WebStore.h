// The settings store kept in the browser's storage: the store's file in the page's writable
// folder is brought back from the browser before the launch reads it, and handed to the browser
// again after every write, so a reload (or a visit days later) keeps the child's dishes and
// switches. A browser that refuses (storage full or switched off) is said in the log and in the
// page once, and the game plays on with what it has in memory.
#pragma once

#include <string>

namespace web {

class WebStore {
 public:
  explicit WebStore(std::string key) : key_(std::move(key)) {}

  // Brings the file at `path` back from the browser's storage, points the settings store at it
  // and keeps the browser's copy up to date from then on.
  void open(const std::string& path);

 private:
  void keep(const std::string& path);

  std::string key_;
  bool refusedSaid_ = false;
};

}  // namespace web
