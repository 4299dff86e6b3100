#pragma once
// A snake_case folder: ReadAll breaks it, read_all and md5_block follow it.
struct shape {
    int read_all() const;
    int ReadAll() const;
};
int md5_block(int state);
