#pragma once
// The messages of the program, read from its sources: every GetMsg call and
// every call of a small wrapper that supplies GetMsg's owner, with the owner,
// the number and the English text written at the call.

#include <QString>
#include <QStringList>
#include <vector>

struct MessageCall {
    QString owner;
    int number = 0;
    QString english;
    bool computed = false;  // the English text is made at run time (empty here)
    QString where;          // "file:line"
};

struct MessageScan {
    std::vector<MessageCall> calls;
    QStringList unreadable;  // "file:line: why", for calls whose owner or number is not written out
};

// Scans every .cpp and .h file below sourceDir.
MessageScan ScanMessageCalls(const QString& sourceDir);
