#pragma once
// A PascalCase folder: read_all, readAll and Read_All break its rule; Read, size, the
// constructor, the operator and the override do not count.
class Reader : public Base {
public:
    Reader();
    bool operator==(const Reader&) const;
    void paintEvent(int event) override;
    bool ReadAll();
    bool read_all();
    bool readAll();
    bool Read_All();
    bool Read();
    int size() const;
    int kept_name() const;
    int CRSName() const;
};

// Free functions count too.
int parse_tree(const char* text);
