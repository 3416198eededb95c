#pragma once
// The memory of a document parsed from a large file, in large pages.
//
// pugixml takes a large document's nodes, and its text, from memory the system
// hands out a small page at a time. Where a page fault costs microseconds (a
// virtual machine), the faults of a 10 MB project took longer than its parse.
// While an XmlLargePages lives, what pugixml allocates on its thread comes from
// a range of large pages of its own, handed out in order. The range goes back
// to the system as a whole once the scope has ended and everything allocated
// in it is freed: a document parsed in the scope keeps it until it is reset.

#include <cstddef>

class XmlLargePages {
public:
    // For a document parsed from textBytes of text; one under a megabyte gets
    // no range, nor does one for which every range is in use.
    explicit XmlLargePages(size_t textBytes);
    ~XmlLargePages();
    XmlLargePages(const XmlLargePages&) = delete;
    XmlLargePages& operator=(const XmlLargePages&) = delete;

private:
    int range_ = -1;     // the range taken, if any
    int previous_ = -1;  // the range the thread allocated from before
};
