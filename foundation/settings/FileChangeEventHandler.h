#pragma once
// Receives the changes a folder watcher detects. OnFileChange runs on the
// watcher's worker thread and must not touch user-interface state.
class FileChangeEventHandler {
public:
    virtual ~FileChangeEventHandler() = default;
    // Returns whether the change was passed on.
    virtual bool OnFileChange() = 0;
};
