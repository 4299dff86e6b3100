#pragma once
// CZMarkup: the program's XML document for small configuration and table
// files. The document is held as a tree (Zel::xml::parse_tree) and edited as a
// tree, so edits never match inside comments, CDATA or attribute values.
//
// Navigation follows the classic markup-class position model: a parent
// element (initially the document) and a current element among its children.
// FindElem moves to the next element at the current level, IntoElem makes
// the current element the parent, OutOfElem goes back up.
//
// Text in memory is UTF-8, whatever the declaration says. Files are decoded
// by their byte-order mark (UTF-8, UTF-16LE) or declared encoding and written
// in the encoding the declaration names: UTF-8, UTF-16 (little-endian, with
// mark) or a single-byte encoding (ISO-8859-1, windows-1252, US-ASCII), where
// characters outside it become character references. Single-byte files are
// read as Windows-1252, so where references cannot stand (names, comments,
// instructions, CDATA) its characters are written as its bytes and others as
// "?"; a name that Windows-1252 cannot hold fails the save.
#include "foundation/xml/XmlTree.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CZMarkup {
public:
    CZMarkup();
    // Loads `path` (see Load).
    explicit CZMarkup(const std::string& path);
    virtual ~CZMarkup();
    CZMarkup(const CZMarkup&) = delete;
    CZMarkup& operator=(const CZMarkup&) = delete;

    // Empty path, number format "%.2lf", a document of only the declaration
    // <?xml version="1.0" encoding="ISO-8859-1"?> and a line break.
    void Reset();

    // Files larger than this are not read.
    static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

    // Reads and parses the file (`path` null: the stored path, otherwise it
    // becomes the stored path). On success the position is inside the first
    // element. A missing file gives false quietly; one that cannot be read
    // (a folder, no permission, past kMaxFileBytes) is shown in a message box,
    // kept in GetError and leaves a document that Save refuses to write.
    virtual bool Load(const char* path = nullptr);
    // Writes the document to the stored path (replaced when `path` is given)
    // through a temporary file, so a failed save leaves the old file intact.
    // Failures are shown in a message box.
    virtual bool Save(const char* path = nullptr);
    // Stores the path; true when the file has at least one byte.
    bool FileHasContent(const char* path);

    // Removes the first element of that name in document order (with the
    // white space after it); EmptyElement puts an empty element of the name
    // in its place. False, with nothing changed, when there is none or it is
    // the root (RemoveElement). On success the position is inside the first
    // element.
    bool RemoveElement(const std::string& name);
    bool EmptyElement(const std::string& name);

    // Opens the document in the desktop's program for XML files: the stored
    // file, or (temporary) a copy saved to a new file in the temporary folder.
    bool OpenInShell(bool temporary);
    // Replaces how files are opened (the user interface installs its own);
    // nullptr restores the default, the desktop's opener (Zel::OpenWithDesktop).
    using ShellOpener = std::function<bool(const std::string& path)>;
    static void SetShellOpener(ShellOpener opener);

    const std::string& GetPath() const { return m_path; }
    const std::string& GetNumberFormat() const { return m_numberFormat; }

    // --- The document as text (UTF-8) ---
    // Parses `text` as the new document; false (with GetError set) when it is
    // not well formed. A text (or file) that fails is kept as it was for
    // GetDoc and Save; the position model and edits then find nothing.
    bool SetDoc(const std::string& text);
    std::string GetDoc() const;
    // Parsed without error and holding a root element.
    bool IsWellFormed() const;
    // Why the last parse or read failed; empty otherwise.
    const std::string& GetError() const { return m_error; }

    // --- Position model ---
    void ResetPos();
    // The next element at the current level, of that name when one is given.
    bool FindElem(const std::string& name = std::string());
    bool IntoElem();
    bool OutOfElem();
    // Name of the current element; empty without one.
    std::string GetTagName() const;
    // Text and CDATA content of the current element; empty when it has child
    // elements or there is no current element.
    std::string GetData() const;
    // Attribute of the current element; empty when absent.
    std::string GetAttrib(const std::string& name) const;
    // Adds an element after the current one (at the end of the level without
    // one) and makes it current. False for an invalid name, a second root or
    // a document that failed to parse.
    bool AddElem(const std::string& name, const std::string& data = std::string());
    bool SetAttrib(const std::string& name, const std::string& value);
    // The value formatted with the number format.
    bool SetAttrib(const std::string& name, double value);

    using Node = Zel::xml::tree_node;

private:
    bool Parse(const std::string& utf8, std::string& error);
    void KeepUnparsed(const std::string& text, const std::string& bytes, const std::string& error);
    // The position after loading or an edit: inside the first element.
    void EnterFirstElement();
    bool ReplaceElement(const std::string& name, bool keepEmpty);
    bool Editable() const;

    std::string m_path;
    std::string m_numberFormat;
    std::unique_ptr<Node> m_document;
    Node* m_parent = nullptr;
    Node* m_current = nullptr;
    // Where m_current and the open elements were found in their parents; checked
    // before use, since edits move elements.
    std::size_t m_currentIndex = 0;
    std::vector<std::size_t> m_parentIndices;
    std::string m_error;
    bool m_parseFailed = false;
    bool m_readFailed = false;    // the last Load could not read its file
    std::string m_unparsedText;   // what GetDoc gives for a document that failed
    std::string m_unparsedBytes;  // what Save writes for it
};
