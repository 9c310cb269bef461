// The text that a window offers as an X selection, read as a paste reads it: PRIMARY holds what
// is selected, CLIPBOARD what was copied. X cannot read a label of a program that draws its own
// widgets, but a label whose text is selected offers it as PRIMARY: so the tests read the native
// program's message boxes, whose texts are selectable as on Windows.
//
// The reader holds an unmapped window of its own on the harness's connection, where the answers
// arrive; it takes the selection first, so that the next owner is the one that a key or a click
// made.
#pragma once

#include "Wait.h"
#include "XConnection.h"

#include <optional>
#include <string>

namespace e2e {

class SelectionReader {
  public:
    // `selection` is "PRIMARY" or "CLIPBOARD".
    SelectionReader(XConnection& x, const char* selection);
    SelectionReader(const SelectionReader&) = delete;
    SelectionReader& operator=(const SelectionReader&) = delete;
    ~SelectionReader();

    // Makes the reader's window the owner, so that what owned the selection before counts no
    // more.
    void Claim();
    // Whether another window owns the selection now.
    bool OwnedByAnother();
    // The selection's text (UTF8_STRING), or nothing if its owner refuses it or has not answered
    // by the deadline.
    std::optional<std::string> Read(const Deadline& deadline = Deadline());

  private:
    XConnection& FX;
    Atom FSelection;
    Window FWindow = 0;
};

} // namespace e2e
