// The walk that judges a file the account's own: one that cannot finish,
// whichever of its steps fails and however, judges nothing the account's own
// and says where and why; what is no folder is no folder of the account's;
// and a folder its group may write is the account's own only where the group
// holds no other account.

#include "platform/app.h"
#include "platform/files.h"
#include "platform/ownfiles.h"
#include "support/FileFaults.h"
#include "support/OtherAccount.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>
#include <cerrno>
#include <functional>
#include <iostream>
#include <optional>
#include <QDir>
#include <QFile>

namespace {

using Fault = OwnFileJudgement::Fault;

// The places the walk to path opens, in turn: "/" first, the path last.
QStringList StepsTo(const QString& path) {
    QStringList steps{"/"};
    for (const QString& name : path.split(u'/', Qt::SkipEmptyParts)) steps << JoinPath(steps.last(), name);
    return steps;
}

// Whether judged is a walk that could not finish at at for the system's error.
::testing::AssertionResult Unwalked(const OwnFileJudgement& judged, const QString& at, int error) {
    if (judged.fault == Fault::Unwalked && judged.at == at && judged.failure == SystemErrorText(error) &&
        judged.reached.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "fault " << int(judged.fault) << " at " << judged.at.toStdString() << " ("
                                         << judged.failure.toStdString() << "), reached "
                                         << judged.reached.toStdString();
}

// Whether judged finds the way at fault as way does: the same place, for
// the same fault, and nothing reached.
::testing::AssertionResult AtFaultAsTheWay(const OwnFileJudgement& judged, const OwnFileJudgement& way) {
    if (judged.fault == way.fault && judged.at == way.at && judged.reached.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "fault " << int(judged.fault) << " at " << judged.at.toStdString()
                                         << ", where the way is at fault at " << way.at.toStdString();
}

// In a child process that holds no descriptor beyond the standard three, so
// that the walk's k-th step (the root's the 0th) opens descriptor 3 + k: fault,
// given k, makes that step fail; then the judgement of path must be as
// expected. False, with what the child found on its error output, where it
// was not; nothing where the system would not let the child fail the step.
std::optional<bool> JudgedInAChild(const QString& path, const QString& own,
                                   const std::function<::testing::AssertionResult(const OwnFileJudgement&)>& expected,
                                   const std::function<bool()>& fault) {
    enum Code { kExpected = 0, kOther = 1, kNoFault = 2 };
    const int status = StatusOfChild([&] {
        ::close_range(3, ~0U, 0);
        if (!fault()) return kNoFault;
        const ::testing::AssertionResult found = expected(JudgeOwnFile(path, {own}));
        if (!found) std::cerr << found.message() << std::endl;
        return found ? kExpected : kOther;
    });
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoFault) return std::nullopt;
    return WIFEXITED(status) && WEXITSTATUS(status) == kExpected;
}

// Fails the calls (at most six) with error where their first argument is
// descriptor; false where the system refuses the filter.
bool FailCallsOn(std::initializer_list<long> calls, int descriptor, int error) {
    std::array<sock_filter, 12> filter{};
    unsigned short size = 0;
    filter[size++] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
    size_t left = calls.size();
    for (const long call : calls)
        filter[size++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(call), uint8_t(left--), 0);
    filter[size++] = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    filter[size++] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0]));
    filter[size++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(descriptor), 0, 1);
    filter[size++] = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | uint32_t(error));
    filter[size++] = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    return file_faults::InstallFilter(filter.data(), size) == 0;
}

}  // namespace

// Each step of the walk failing in turn: out of descriptors at its open (the
// root's among them), its look at what it opened failing, a link it cannot
// read, links without end, a name longer than the system takes. Each judges
// nothing the account's own, and says where and why, whatever a look at the
// rest of the way would have found; but where another account may change the
// way before the step (a folder all may write), that is told first, as what
// lies beyond is that account's to place.
TEST(OwnFiles, AWalkThatCannotFinishJudgesNothingTheAccountsOwn) {
    const QString own = AppPath() + "/own";
    const QString file = own + "/folder/settings.ini";
    ASSERT_TRUE(MakeTestFolder(QFileInfo(file).path()));
    WriteTestFile(file, "[General]\n");
    ASSERT_TRUE(JudgeOwnFile(file, {own}).fault == Fault::None) << "a walk that finishes judges the file";
    bool noFilters = false;  // the system refuses the filters that fail a call
    // A step at at that fails for error: the walk could not finish there, or
    // the way to the step is at fault, as the way judged whole finds it.
    const auto ExpectFailedStep = [&](const QString& path, const QString& at, int error,
                                      const std::function<bool()>& fault) {
        const OwnFileJudgement way = at == "/" ? OwnFileJudgement() : JudgeOwnFolder(QFileInfo(at).path(), {own});
        const std::optional<bool> judged = JudgedInAChild(
            path, own,
            [&](const OwnFileJudgement& judgement) {
                return way.fault == Fault::None ? Unwalked(judgement, at, error) : AtFaultAsTheWay(judgement, way);
            },
            fault);
        noFilters = noFilters || !judged;
        EXPECT_TRUE(judged.value_or(true));
    };
    const auto OutOfDescriptorsAt = [](int step) {
        return [step] {
            const rlimit limited{rlim_t(3 + step), rlim_t(3 + step)};
            return ::setrlimit(RLIMIT_NOFILE, &limited) == 0;
        };
    };
    const QStringList steps = StepsTo(file);
    for (int k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(steps[k].toStdString());
        ExpectFailedStep(file, steps[k], EMFILE, OutOfDescriptorsAt(k));
        ExpectFailedStep(file, steps[k], EIO, [k] {  // its look at what it opened
            return FailCallsOn({long(__NR_fstat), long(__NR_newfstatat)}, 3 + k, EIO);
        });
    }

    // A step beyond a folder of the account's that all may write.
    const QString open = own + "/open", beyond = open + "/deeper/settings.ini";
    ASSERT_TRUE(MakeTestFolder(QFileInfo(beyond).path()));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    ASSERT_EQ(JudgeOwnFolder(open, {own}).fault, Fault::OthersChangeFolder);
    for (const QString& at : {open + "/deeper", beyond})
        ExpectFailedStep(beyond, at, EMFILE, OutOfDescriptorsAt(int(StepsTo(at).size()) - 1));

    // A link on the way that cannot be read, a chain of links one longer than
    // the system follows, and a name longer than it takes.
    const QString link = own + "/link";
    ASSERT_TRUE(QFile::link(own + "/folder", link));
    const int linkStep = int(StepsTo(link).size()) - 1;
    ExpectFailedStep(link + "/settings.ini", link, EIO,
                     [linkStep] { return FailCallsOn({long(__NR_readlinkat)}, 3 + linkStep, EIO); });
    QString chained = own + "/folder";
    for (int k = 0; k <= 40; ++k) {
        const QString next = own + QString("/chain%1").arg(k);
        ASSERT_TRUE(QFile::link(chained, next));
        chained = next;
    }
    EXPECT_TRUE(Unwalked(JudgeOwnFile(chained + "/settings.ini", {own}), own + "/chain0", ELOOP));
    const QString tooLong = own + "/" + QString(300, u'n') + "/settings.ini";
    EXPECT_TRUE(Unwalked(JudgeOwnFile(tooLong, {own}), QFileInfo(tooLong).path(), ENAMETOOLONG));
    if (noFilters) GTEST_SKIP() << "the system refuses the filters that fail a look or a link's read";
}

// What stands at a folder's place and is no folder (a file, there or on the
// way) is at fault for a folder, which nothing can be kept in; on the way to
// a file it is the file's place still to be made, whose writer tells why it
// cannot be. Nothing there yet is the account's to make.
TEST(OwnFiles, WhatIsNoFolderIsAtFaultAsAFolderNotOnTheWayToAFile) {
    const QString own = AppPath() + "/own", file = own + "/cachefile.txt";
    ASSERT_TRUE(MakeTestFolder(own));
    WriteTestFile(file, "the account's");
    const struct {
        const char* what;
        OwnFileJudgement judged;
        Fault fault;
        bool missing;
    } cases[] = {
        {"a file as a folder", JudgeOwnFolder(file, {own}), Fault::NotAFolder, false},
        {"a folder below a file", JudgeOwnFolder(file + "/Orvelline", {own}), Fault::NotAFolder, false},
        {"a file below a file", JudgeOwnFile(file + "/Orvelline.ini", {own}), Fault::None, true},
        {"a folder not there yet", JudgeOwnFolder(own + "/cache", {own}), Fault::None, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.judged.fault, c.fault);
        EXPECT_EQ(c.judged.missing, c.missing);
        if (c.fault == Fault::NotAFolder) {
            EXPECT_EQ(c.judged.at, file);
            EXPECT_TRUE(c.judged.reached.isEmpty());
        }
    }
}

namespace {

// The system's lists of accounts and groups, as a case has them.
struct AccountLists {
    QByteArray accounts;  // passwd
    QByteArray groups;    // group
};

// What a child process that sees lists in place of the system's own judges of
// path with own its own folder: whether the judgement is expected (the
// account's own where at is empty, else others may change or write at, as
// fault). Nothing where this system lets no process see lists of its own.
std::optional<bool> JudgedWithLists(const AccountLists& lists, const QString& path, const QString& own, Fault fault,
                                    const QString& at) {
    const QString accounts = AppPath() + "/passwd", groups = AppPath() + "/group";
    WriteTestFile(accounts, lists.accounts);
    WriteTestFile(groups, lists.groups);
    enum Code { kExpected = 0, kOther = 1, kNoLists = 2 };
    const int status = StatusOfChild([&] {
        const bool listed =
            file_faults::OwnMountNamespace() && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            ::mount(QFile::encodeName(accounts).constData(), "/etc/passwd", nullptr, MS_BIND, nullptr) == 0 &&
            ::mount(QFile::encodeName(groups).constData(), "/etc/group", nullptr, MS_BIND, nullptr) == 0;
        if (!listed) return kNoLists;
        const OwnFileJudgement judged = JudgeOwnFile(path, {own});
        if (judged.fault == fault && judged.at == at && judged.reached == (at.isEmpty() ? path : QString()))
            return kExpected;
        std::cerr << "fault " << int(judged.fault) << " at " << judged.at.toStdString() << std::endl;
        return kOther;
    });
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoLists) return std::nullopt;
    return WIFEXITED(status) && WEXITSTATUS(status) == kExpected;
}

}  // namespace

// A folder of the account's that its own group may write, the account's
// settings file in it: the account's own where the group holds the account
// alone, and refused where it holds another account too (a member the group
// list names, or a name no account has, or an account whose own group it is).
// A file an access control list lets another account write is refused
// whatever its group holds.
TEST(OwnFiles, AFolderItsGroupMayWriteIsTheAccountsOwnOnlyWhereTheGroupHoldsNoOtherAccount) {
    const Account me = ThisAccount();
    const QString own = AppPath() + "/own", shared = own + "/shared", file = shared + "/settings.ini";
    ASSERT_TRUE(MakeTestFolder(shared));
    WriteTestFile(file, "[General]\n");
    ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), me.user, me.group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0775), 0);
    const QByteArray myRecord = QString("me:x:%1:%2::/:/bin/sh\n").arg(me.user).arg(me.group).toUtf8();
    const QByteArray otherRecord = QString("other:x:%1:%1::/:/bin/sh\n").arg(me.user + 1).toUtf8();
    const QByteArray myGroup = QString("mine:x:%1:").arg(me.group).toUtf8();
    const struct {
        const char* what;
        AccountLists lists;
        bool refused;
    } cases[] = {
        {"the account alone, a member and by its own group", {myRecord + otherRecord, myGroup + "me\n"}, false},
        {"another account a member", {myRecord + otherRecord, myGroup + "me,other\n"}, true},
        {"a member no account has", {myRecord, myGroup + "ghost\n"}, true},
        {"another account's own group",
         {myRecord + QString("other:x:%1:%2::/:/bin/sh\n").arg(me.user + 1).arg(me.group).toUtf8(), myGroup + "\n"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<bool> judged = JudgedWithLists(
            c.lists, file, own, c.refused ? Fault::OthersChangeFolder : Fault::None, c.refused ? shared : QString());
        if (!judged) GTEST_SKIP() << "this system lets no process see account lists of its own";
        EXPECT_TRUE(*judged);
    }

    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0755), 0);
    if (const auto allowed = AllowByAccessList(file, me.user + 1); !allowed) GTEST_SKIP() << allowed.message();
    const std::optional<bool> listed = JudgedWithLists(cases[0].lists, file, own, Fault::OthersWriteFile, file);
    ASSERT_TRUE(listed.has_value());
    EXPECT_TRUE(*listed) << "an access control list";
}

// In a folder others may write that is sticky, as /tmp is, an entry of the
// account's own is its own all the same, as no other account may remove or
// rename it (a runtime folder of its own in /tmp, as systems without a login
// manager and Qt's fallback keep it); a name not yet taken is not, nor is what
// lies below a folder others may change without the sticky bit, sticky
// folders below it included. Another account's entry, or one in another
// account's sticky folder (which its owner may remove), is not the account's
// own either.
TEST(OwnFiles, AnOwnEntryOfAStickyFolderIsTheAccountsOwn) {
    const QString own = AppPath() + "/own", sticky = own + "/sticky", open = own + "/open";
    for (const QString& folder : {sticky + "/mine", open + "/sticky/mine"}) ASSERT_TRUE(MakeTestFolder(folder));
    WriteTestFile(sticky + "/mine/settings.ini", "the account's");
    ASSERT_TRUE(QFile::link(sticky + "/mine", sticky + "/link"));
    for (const QString& folder : {sticky, open + "/sticky"})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    const struct {
        const char* what;
        OwnFileJudgement judged;
        QString at;  // the place at fault; none where the account's own
        QString reached;
    } cases[] = {
        {"an own folder", JudgeOwnFolder(sticky + "/mine", {own}), QString(), sticky + "/mine"},
        {"an own file in it", JudgeOwnFile(sticky + "/mine/settings.ini", {own}), QString(),
         sticky + "/mine/settings.ini"},
        {"an own link", JudgeOwnFolder(sticky + "/link", {own}), QString(), sticky + "/mine"},
        {"a name not yet taken", JudgeOwnFolder(sticky + "/not-yet", {own}), sticky, QString()},
        {"below a folder others may change", JudgeOwnFolder(open + "/sticky/mine", {own}), open, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.judged.fault, c.at.isEmpty() ? Fault::None : Fault::OthersChangeFolder);
        EXPECT_EQ(c.judged.at, c.at);
        EXPECT_EQ(c.judged.reached, c.reached);
    }
    constexpr uid_t kAnother = 4242;
    if (::geteuid() != 0 || !MappedHere(kAnother)) {
        std::cout << "[  SKIPPED ] another account's entries: only the superuser can give files to another account\n";
        return;
    }
    ASSERT_TRUE(MakeTestFolder(sticky + "/theirs"));
    ASSERT_TRUE(GiveTo(sticky + "/theirs", kAnother, 0755));
    ASSERT_TRUE(MakeTestFolder(own + "/their-sticky/mine"));
    ASSERT_TRUE(GiveTo(own + "/their-sticky", kAnother, 01777));
    const OwnFileJudgement theirs = JudgeOwnFolder(sticky + "/theirs", {own});
    EXPECT_EQ(theirs.fault, Fault::AnothersFolder);
    EXPECT_EQ(theirs.at, sticky + "/theirs");
    const OwnFileJudgement inTheirs = JudgeOwnFolder(own + "/their-sticky/mine", {own});
    EXPECT_EQ(inTheirs.fault, Fault::AnothersFolder);
    EXPECT_EQ(inTheirs.at, own + "/their-sticky");
}
