#include "FileManagement.h"

#include "CapturedOutput.h"
#include "Diagnostics.h"
#include "FileTree.h"

#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

class FileManagementTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FileTree> m_tree;

    struct Renamed {
        bool moved;
        QByteArrayList lines;
    };

    static Renamed renamed(const QUrl& from, const QUrl& to)
    {
        const CapturedOutput output;
        const bool moved = renameFile(from, to);
        return { moved, output.lines() };
    }

    [[nodiscard]] QByteArray errorLine(
        const QByteArray& from, const QByteArray& to, const QByteArray& error) const
    {
        return "error: " + m_tree->url(from).toEncoded() + " to " + m_tree->url(to).toEncoded()
            + ": " + error;
    }

    static void addNames()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("a blank") << QByteArray("the menu.txt");
        QTest::newRow("a line end") << QByteArray("the\nmenu");
        QTest::newRow("what addresses use themselves") << QByteArray("50%25 off? #1 & more");
        QTest::newRow("UTF-8") << QByteArray("Speisekarte für العشاء");
        QTest::newRow("no UTF-8") << QByteArray("caf\xe9\xff");
        QTest::newRow("as long as a name can be") << QByteArray(255, 'x');
    }

    static void printMoved(bool moved) { printDiagnostic(moved ? "moved" : "not moved"); }

    /// The names in a folder.
    void print(const QByteArray& folder) const
    {
        printDiagnostic(
            folder.toStdString() + ": " + m_tree->names(folder).join(',').toStdString());
    }

    [[nodiscard]] mode_t modeOf(const QByteArray& name) const
    {
        struct stat status { };
        return ::lstat(m_tree->path(name).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
    }

    /// What a user who is no administrator does with a volume and with folders of his own, in a
    /// child process.
    [[nodiscard]] QByteArrayList linesOfUser(const std::function<void()>& call) const
    {
        if (!m_tree->addFolder("own") || !m_tree->addFolder("volume"))
            return { "no folders" };
        ::chmod(m_tree->path("own").constData(), 0777);
        return linesOfChild([&] {
            if (!mountVolume(m_tree->path("volume"))) {
                printDiagnostic("skip");
                return;
            }
            ::chmod(m_tree->path("volume").constData(), 0777);
            becomeNobody();
            call();
        });
    }

    /// The names of two folders that are made in a folder, in the order in which the system lists
    /// them.
    [[nodiscard]] QByteArrayList addTwoFolders(const QByteArray& folder) const
    {
        QByteArrayList names;
        if (m_tree->addFolder(folder + "/one") && m_tree->addFolder(folder + "/other")) {
            for (const auto& entry :
                std::filesystem::directory_iterator(m_tree->path(folder).toStdString()))
                names.append(QByteArray::fromStdString(entry.path().filename().string()));
        }
        return names;
    }

    /// The item "item" moved to another volume and back, in a child process.
    [[nodiscard]] QByteArrayList linesOfMoves(
        const std::function<void()>& onTheWay, const QByteArray& name = "item") const
    {
        return linesOfChild([&] {
            if (!mountVolume(m_tree->path("volume"))) {
                printDiagnostic("skip");
                return;
            }
            if (!renameFile(m_tree->url(name), m_tree->url("volume/" + name)))
                printDiagnostic("not moved");
            onTheWay();
            if (!renameFile(m_tree->url("volume/" + name), m_tree->url(name)))
                printDiagnostic("not moved back");
            printDiagnostic("left: " + m_tree->names("volume").join(',').toStdString());
        });
    }

private Q_SLOTS:
    void init() { m_tree = std::make_unique<FileTree>(); }

    // What is there

    void aFileExistsAndIsNoFolder()
    {
        QVERIFY(m_tree->addFile("menu.txt"));

        QVERIFY(fileExists(m_tree->url("menu.txt")));
        QVERIFY(!isFolder(m_tree->url("menu.txt")));
    }

    void aFolderExistsAndIsOneWithOrWithoutASlashAtTheEnd()
    {
        QVERIFY(m_tree->addFolder("folder"));

        QVERIFY(fileExists(m_tree->url("folder")) && fileExists(m_tree->url("folder/")));
        QVERIFY(isFolder(m_tree->url("folder")) && isFolder(m_tree->url("folder/")));
        QVERIFY(isFolder(fileUrl("/")));
    }

    void aMissingPathIsNeither()
    {
        bool exists = true;
        bool isOne = true;

        const auto lines = linesOf([&] {
            exists = fileExists(m_tree->url("missing"));
            isOne = isFolder(m_tree->url("missing"));
        });

        QVERIFY(!exists && !isOne);
        QCOMPARE(lines, QByteArrayList());
    }

    void aLinkIsFollowedAndOneThatLeadsNowhereDoesNotExist()
    {
        QVERIFY(m_tree->addFolder("folder") && m_tree->addLink("link", "folder"));
        QVERIFY(m_tree->addLink("dangling", "nowhere") && m_tree->addLink("loop", "loop"));

        QVERIFY(fileExists(m_tree->url("link")) && isFolder(m_tree->url("link")));
        QVERIFY(!fileExists(m_tree->url("dangling")) && !isFolder(m_tree->url("dangling")));
        QVERIFY(!fileExists(m_tree->url("loop")) && !isFolder(m_tree->url("loop")));
    }

    void whatIsNoPathOfThisMachineDoesNotExist_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("a web page") << QByteArray("https://example.org/etc");
        QTest::newRow("another machine's") << QByteArray("file://example.org/etc");
        QTest::newRow("with a null byte") << QByteArray("file:///etc%00/x");
        QTest::newRow("with a query") << QByteArray("file:///etc?x");
        QTest::newRow("with a fragment") << QByteArray("file:///etc#x");
        QTest::newRow("too long") << "file:///" + QByteArray(5000, 'x');
    }

    void whatIsNoPathOfThisMachineDoesNotExist()
    {
        QFETCH(const QByteArray, address);

        QVERIFY(!fileExists(QUrl::fromEncoded(address)));
        QVERIFY(!isFolder(QUrl::fromEncoded(address)));
    }

    void thisMachineMayBeNamed() { QVERIFY(isFolder(QUrl::fromEncoded("file://localhost/etc"))); }

    void whatLiesInAFolderThatMayNotBeSearchedDoesNotExist()
    {
        QVERIFY(m_tree->addFolder("closed") && m_tree->addFolder("closed/folder"));
        ::chmod(m_tree->path("closed").constData(), 0);

        const auto lines = linesOfChild([this] {
            becomeNobody();
            const bool seen = fileExists(m_tree->url("closed/folder"))
                || isFolder(m_tree->url("closed/folder"));
            printDiagnostic(seen ? "seen" : "not seen");
        });

        ::chmod(m_tree->path("closed").constData(), 0700);
        QCOMPARE(lines, QByteArrayList { "not seen" });
    }

    // Removing for good

    void aRemovedFileIsGone_data() { addNames(); }

    void aRemovedFileIsGone()
    {
        QFETCH(const QByteArray, name);
        QVERIFY(m_tree->addFile(name) && m_tree->addFile("neighbour"));

        QVERIFY(deleteFile(m_tree->url(name), false));

        QCOMPARE(m_tree->names(), QByteArrayList { "neighbour" });
    }

    void aRemovedFolderIsGoneWithAllThatIsInIt()
    {
        QVERIFY(m_tree->addFolder("folder") && m_tree->addFolder("folder/inner"));
        QVERIFY(m_tree->addFile("folder/inner/menu.txt") && m_tree->addFile("neighbour"));

        QVERIFY(deleteFile(m_tree->url("folder/"), false));

        QCOMPARE(m_tree->names(), QByteArrayList { "neighbour" });
    }

    void aRemovedLinkLeavesWhatItLeadsTo_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::newRow("to a folder") << QByteArray("link");
        QTest::newRow("to a folder, with a slash") << QByteArray("link/");
        QTest::newRow("to nowhere") << QByteArray("dangling");
        QTest::newRow("in a folder") << QByteArray("other");
    }

    void aRemovedLinkLeavesWhatItLeadsTo()
    {
        QFETCH(const QByteArray, address);
        QVERIFY(m_tree->addFolder("folder") && m_tree->addFile("folder/menu.txt"));
        QVERIFY(m_tree->addLink("link", "folder") && m_tree->addLink("dangling", "nowhere"));
        QVERIFY(m_tree->addFolder("other") && m_tree->addLink("other/link", "../folder"));

        QVERIFY(deleteFile(m_tree->url(address), false));

        QVERIFY(m_tree->has("folder/menu.txt"));
        QCOMPARE(m_tree->names().size(), 3);
    }

    void removingAMissingFileFailsInSilence()
    {
        bool removed = true;

        const auto lines = linesOf([&] { removed = deleteFile(m_tree->url("missing"), false); });

        QVERIFY(!removed);
        QCOMPARE(lines, QByteArrayList());
    }

    void aFileThatVanishedInBetweenIsNotRemovedTwice()
    {
        QVERIFY(m_tree->addFile("menu.txt"));

        QVERIFY(deleteFile(m_tree->url("menu.txt"), false));
        QVERIFY(!deleteFile(m_tree->url("menu.txt"), false));
    }

    void removingFailsWhereTheFolderMayNotBeWritten()
    {
        QVERIFY(m_tree->addFolder("folder") && m_tree->addFile("folder/menu.txt"));
        ::chmod(m_tree->path("folder").constData(), 0555);

        const auto lines = linesOfChild([this] {
            becomeNobody();
            const bool removed = deleteFile(m_tree->url("folder/menu.txt"), false)
                || deleteFile(m_tree->url("folder"), false);
            printDiagnostic(removed ? "removed" : "refused");
        });

        ::chmod(m_tree->path("folder").constData(), 0755);
        QCOMPARE(lines, QByteArrayList { "refused" });
        QVERIFY(m_tree->has("folder/menu.txt"));
    }

    void aNullByteDoesNotCutTheNameOfWhatIsRemoved()
    {
        QVERIFY(m_tree->addFile("menu"));

        QVERIFY(!deleteFile(QUrl::fromEncoded(m_tree->url("menu").toEncoded() + "%00.txt"), false));

        QVERIFY(m_tree->has("menu"));
    }

    void aQueryDoesNotCutTheNameOfWhatIsRemoved()
    {
        QVERIFY(m_tree->addFile("menu"));

        QVERIFY(!deleteFile(QUrl::fromEncoded(m_tree->url("menu").toEncoded() + "?.txt"), false));
        QVERIFY(!deleteFile(QUrl::fromEncoded(m_tree->url("menu").toEncoded() + "#.txt"), false));

        QVERIFY(m_tree->has("menu"));
    }

    void aPathThatEndsInDotsIsNotRemoved()
    {
        QVERIFY(m_tree->addFolder("folder") && m_tree->addFile("folder/menu.txt"));

        QVERIFY(!deleteFile(m_tree->url("folder/."), false));
        QVERIFY(!deleteFile(m_tree->url("folder/.."), false));

        QVERIFY(m_tree->has("folder/menu.txt"));
    }

    void theRootIsNotEmptied()
    {
        QVERIFY(m_tree->addFile("menu.txt"));

        const auto lines = linesOfChild([this] {
            if (::geteuid() != 0 || ::chroot(m_tree->path().constData()) != 0) {
                printDiagnostic("skip");
                return;
            }
            const bool removed
                = deleteFile(fileUrl("/"), false) || deleteFile(fileUrl("//"), false);
            printDiagnostic(removed ? "removed" : "refused");
        });

        if (lines == QByteArrayList { "skip" })
            QSKIP("Only an administrator can try this on another root than the machine's.");
        QCOMPARE(lines, QByteArrayList { "refused" });
        QVERIFY(m_tree->has("menu.txt"));
    }

    void aFileOnAVeryLongPathIsRemoved()
    {
        const QByteArray name = m_tree->addDeepFolder() + "/menu.txt";
        QVERIFY(m_tree->addFile(name));

        QVERIFY(fileExists(m_tree->url(name)));
        QVERIFY(deleteFile(m_tree->url(name), false));
        QVERIFY(!fileExists(m_tree->url(name)));
    }

    // Renaming

    void aRenamedFileHasItsNewName_data() { addNames(); }

    void aRenamedFileHasItsNewName()
    {
        QFETCH(const QByteArray, name);
        QVERIFY(m_tree->addFile("menu.txt", "content"));

        QVERIFY(renameFile(m_tree->url("menu.txt"), m_tree->url(name)));
        QCOMPARE(m_tree->content(name), QByteArray("content"));
        QVERIFY(renameFile(m_tree->url(name), m_tree->url("menu.txt")));

        QCOMPARE(m_tree->names(), QByteArrayList { "menu.txt" });
    }

    void aFolderMovesWithAllThatIsInIt()
    {
        QVERIFY(m_tree->addFolder("folder") && m_tree->addFile("folder/menu.txt", "content"));
        QVERIFY(m_tree->addFolder("other"));

        QVERIFY(renameFile(m_tree->url("folder/"), m_tree->url("other/folder/")));

        QCOMPARE(m_tree->content("other/folder/menu.txt"), QByteArray("content"));
        QVERIFY(!m_tree->has("folder"));
    }

    void aLinkThatLeadsNowhereIsRenamedItself()
    {
        QVERIFY(m_tree->addLink("dangling", "nowhere"));

        QVERIFY(renameFile(m_tree->url("dangling"), m_tree->url("renamed")));

        QCOMPARE(m_tree->names(), QByteArrayList { "renamed" });
    }

    void nothingIsReplaced_data()
    {
        QTest::addColumn<QByteArray>("destination");
        QTest::newRow("a file") << QByteArray("file");
        QTest::newRow("an empty folder") << QByteArray("folder");
        QTest::newRow("a link that leads nowhere") << QByteArray("dangling");
        QTest::newRow("the file itself") << QByteArray("menu.txt");
    }

    void nothingIsReplaced()
    {
        QFETCH(const QByteArray, destination);
        QVERIFY(m_tree->addFile("menu.txt", "content") && m_tree->addFile("file", "kept"));
        QVERIFY(m_tree->addFolder("folder") && m_tree->addLink("dangling", "nowhere"));

        const auto [moved, lines] = renamed(m_tree->url("menu.txt"), m_tree->url(destination));

        QVERIFY(!moved);
        QCOMPARE(lines, QByteArrayList { errorLine("menu.txt", destination, "File exists") });
        QCOMPARE(m_tree->content("menu.txt"), QByteArray("content"));
        QCOMPARE(m_tree->content("file"), QByteArray("kept"));
        QCOMPARE(m_tree->names().size(), 4);
    }

    void aRenamingThatFailsIsLogged_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QByteArray>("error");
        const QByteArray none = "No such file or directory";
        QTest::newRow("a missing file") << QByteArray("missing") << QByteArray("new") << none;
        QTest::newRow("into a missing folder")
            << QByteArray("menu.txt") << QByteArray("missing/new") << none;
        QTest::newRow("into a file") << QByteArray("menu.txt") << QByteArray("menu.txt/new")
                                     << QByteArray("Not a directory");
        QTest::newRow("a folder into itself")
            << QByteArray("folder") << QByteArray("folder/new") << QByteArray("Invalid argument");
        QTest::newRow("a name that is too long")
            << QByteArray("menu.txt") << QByteArray(256, 'x') << QByteArray("File name too long");
        QTest::newRow("dots") << QByteArray("folder/.") << QByteArray("new")
                              << QByteArray("Invalid argument");
    }

    void aRenamingThatFailsIsLogged()
    {
        QFETCH(const QByteArray, from);
        QFETCH(const QByteArray, to);
        QFETCH(const QByteArray, error);
        QVERIFY(m_tree->addFile("menu.txt", "content") && m_tree->addFolder("folder"));

        const auto [moved, lines] = renamed(m_tree->url(from), m_tree->url(to));

        QVERIFY(!moved);
        QCOMPARE(lines, QByteArrayList { errorLine(from, to, error) });
        QCOMPARE(m_tree->names(), (QByteArrayList { "folder", "menu.txt" }));
    }

    void aRenamingToWhatIsNoFileIsLogged()
    {
        QVERIFY(m_tree->addFile("menu.txt"));
        const QUrl page(QStringLiteral("https://user:secret@example.org/new"));

        const auto [moved, lines] = renamed(m_tree->url("menu.txt"), page);

        QVERIFY(!moved);
        QCOMPARE(lines,
            QByteArrayList { "error: " + m_tree->url("menu.txt").toEncoded()
                + " to https://example.org/new: Invalid argument" });
    }

    void renamingFailsWhereTheFolderMayNotBeWritten()
    {
        QVERIFY(m_tree->addFolder("folder") && m_tree->addFile("folder/menu.txt"));
        ::chmod(m_tree->path("folder").constData(), 0555);

        const auto lines = linesOfChild([this] {
            becomeNobody();
            if (!renameFile(m_tree->url("folder/menu.txt"), m_tree->url("folder/new")))
                printDiagnostic("refused");
        });

        ::chmod(m_tree->path("folder").constData(), 0755);
        QCOMPARE(lines,
            (QByteArrayList {
                errorLine("folder/menu.txt", "folder/new", "Permission denied"), "refused" }));
        QVERIFY(m_tree->has("folder/menu.txt"));
    }

    // To another volume

    void aTreeMovesToAnotherVolumeAndBackWithPermissionsAndDates()
    {
        QVERIFY(m_tree->addFolder("volume") && m_tree->addFolder("item"));
        QVERIFY(m_tree->addFile("item/caf\xe9\n", "content") && m_tree->addLink("item/link", "no"));
        const timespec times[] { { 1'600'000'000, 5 }, { 1'700'000'000, 7 } };
        for (const char* name : { "item/caf\xe9\n", "item/link", "item" })
            QCOMPARE(
                ::utimensat(AT_FDCWD, m_tree->path(name).constData(), times, AT_SYMLINK_NOFOLLOW),
                0);
        ::chmod(m_tree->path("item/caf\xe9\n").constData(), 0640);
        ::chmod(m_tree->path("item").constData(), 0750);

        const auto lines = linesOfMoves([this] {
            printDiagnostic("here: " + m_tree->names().join(',').toStdString());
            printDiagnostic("there: " + m_tree->content("volume/item/caf\xe9\n").toStdString());
        });

        if (lines == QByteArrayList { "skip" })
            QSKIP("This machine lets its users mount nothing.");
        QCOMPARE(lines, (QByteArrayList { "here: volume", "there: content", "left: " }));
        QCOMPARE(m_tree->content("item/caf\xe9\n"), QByteArray("content"));
        struct stat status { };
        for (const auto& [name, mode] : { std::pair { "item/caf\xe9\n", 0100640 },
                 std::pair { "item", 0040750 }, std::pair { "item/link", 0120777 } }) {
            QCOMPARE(::lstat(m_tree->path(name).constData(), &status), 0);
            QCOMPARE(int(status.st_mode), mode);
            QCOMPARE(status.st_mtim.tv_sec, 1'700'000'000);
            QCOMPARE(status.st_mtim.tv_nsec, 7);
        }
    }

    void aCopyWhoseOriginalMayNotBeRemovedIsAtBothPlacesAndLogged()
    {
        QVERIFY(m_tree->addFolder("closed") && m_tree->addFolder("volume"));
        QVERIFY(m_tree->addFile("closed/item", "content"));
        ::chmod(m_tree->path("closed").constData(), 0555);

        const auto lines = linesOfChild([this] {
            if (!mountVolume(m_tree->path("volume"))) {
                printDiagnostic("skip");
                return;
            }
            ::chmod(m_tree->path("volume").constData(), 0777);
            becomeNobody();
            printMoved(renameFile(m_tree->url("closed/item"), m_tree->url("volume/item")));
            printDiagnostic(m_tree->content("volume/item").toStdString());
        });

        ::chmod(m_tree->path("closed").constData(), 0755);
        if (lines == QByteArrayList { "skip" })
            QSKIP("This machine lets its users mount nothing.");
        QCOMPARE(lines,
            (QByteArrayList { errorLine("closed/item", "volume/item", "Permission denied"),
                "not moved", "content" }));
        QVERIFY(m_tree->has("closed/item"));
    }

    void whatFailsOnTheWayToAnotherVolumeLeavesEverythingAsItWas_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("error");
        // Which error it is, is the standard library's choice.
        QTest::newRow("larger than the volume") << QByteArray("large") << QByteArray();
        QTest::newRow("with a pipe in it")
            << QByteArray("special") << QByteArray("Operation not supported");
        QTest::newRow("existing there") << QByteArray("twice") << QByteArray("File exists");
        QTest::newRow("holding the volume")
            << QByteArray("outer") << QByteArray("Invalid argument");
    }

    void whatFailsOnTheWayToAnotherVolumeLeavesEverythingAsItWas()
    {
        QFETCH(const QByteArray, name);
        QFETCH(const QByteArray, error);
        QVERIFY(m_tree->addFolder("outer") && m_tree->addFolder("outer/volume"));
        QVERIFY(m_tree->addFolder("large") && m_tree->addFile("large/a", "content"));
        QVERIFY(m_tree->addFile("large/b", QByteArray(2'000'000, 'x')));
        QVERIFY(m_tree->addFolder("special") && m_tree->addFile("special/a", "content"));
        QCOMPARE(::mkfifo(m_tree->path("special/pipe").constData(), 0600), 0);
        QVERIFY(m_tree->addFile("twice", "original"));

        const auto lines = linesOfChild([&] {
            if (!mountVolume(m_tree->path("outer/volume"))) {
                printDiagnostic("skip");
                return;
            }
            if (!m_tree->addFile("outer/volume/twice", "kept"))
                printDiagnostic("not written");
            printMoved(renameFile(m_tree->url(name), m_tree->url("outer/volume/" + name)));
            print("outer/volume");
        });

        if (lines == QByteArrayList { "skip" })
            QSKIP("This machine lets its users mount nothing.");
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(0).startsWith(errorLine(name, "outer/volume/" + name, error)));
        QCOMPARE(lines.at(1), QByteArray("not moved"));
        QCOMPARE(lines.at(2), QByteArray("outer/volume: twice"));
        QCOMPARE(m_tree->names(), (QByteArrayList { "large", "outer", "special", "twice" }));
        QCOMPARE(m_tree->names("large"), (QByteArrayList { "a", "b" }));
        QCOMPARE(m_tree->names("special"), (QByteArrayList { "a", "pipe" }));
    }

    void aReadOnlyFolderMovesToAnotherVolumeAsOne()
    {
        const auto lines = linesOfUser([this] {
            if (!m_tree->addFolder("own/item") || !m_tree->addFolder("own/item/inner")
                || !m_tree->addFile("own/item/menu.txt", "content")
                || !m_tree->addFile("own/item/inner/menu.txt"))
                printDiagnostic("no item");
            ::chmod(m_tree->path("own/item/inner").constData(), 0500);
            ::chmod(m_tree->path("own/item").constData(), 0555);
            const timespec times[] { { 1'600'000'000, 5 }, { 1'700'000'000, 7 } };
            ::utimensat(AT_FDCWD, m_tree->path("own/item").constData(), times, 0);

            printMoved(renameFile(m_tree->url("own/item"), m_tree->url("volume/item")));

            print("own");
            print("volume");
            print("volume/item");
            print("volume/item/inner");
            printDiagnostic(QByteArray::number(modeOf("volume/item"), 8).toStdString());
            printDiagnostic(QByteArray::number(modeOf("volume/item/inner"), 8).toStdString());
            struct stat status { };
            if (::lstat(m_tree->path("volume/item").constData(), &status) == 0)
                printDiagnostic(std::to_string(status.st_mtim.tv_sec));
        });

        if (lines == QByteArrayList { "skip" })
            QSKIP("This machine lets its users mount nothing.");
        QCOMPARE(lines,
            (QByteArrayList { "moved", "own: ", "volume: item", "volume/item: inner,menu.txt",
                "volume/item/inner: menu.txt", "555", "500", "1700000000" }));
    }

    void aCopyThatFailsBehindAReadOnlyFolderLeavesNothing()
    {
        const auto lines = linesOfUser([this] {
            const bool isMade = m_tree->addFolder("own/item");
            const QByteArrayList order = addTwoFolders("own/item");
            if (!isMade || order.size() != 2
                || !m_tree->addFile("own/item/" + order.at(0) + "/menu.txt")
                || ::mkfifo(m_tree->path("own/item/" + order.at(1) + "/pipe").constData(), 0600)
                    != 0)
                printDiagnostic("no item");
            ::chmod(m_tree->path("own/item/" + order.at(0)).constData(), 0555);

            printMoved(renameFile(m_tree->url("own/item"), m_tree->url("volume/item")));

            print("own/item");
            print("own/item/" + order.at(0));
            print("volume");
            ::chmod(m_tree->path("own/item/" + order.at(0)).constData(), 0755);
        });

        if (lines == QByteArrayList { "skip" })
            QSKIP("This machine lets its users mount nothing.");
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(0), errorLine("own/item", "volume/item", "Operation not supported"));
        QCOMPARE(lines.at(1), QByteArray("not moved"));
        QCOMPARE(lines.at(2), QByteArray("own/item: one,other"));
        QVERIFY(lines.at(3).endsWith(": menu.txt"));
        QCOMPARE(lines.at(4), QByteArray("volume: "));
    }

    void aCopyThatDoesNotComeToTheDiskLeavesTheOriginal()
    {
        const auto lines = linesOfUser([this] {
            if (!m_tree->addFile("own/item", "content"))
                printDiagnostic("no item");
            refuseSystemCall(SYS_syncfs, EIO);

            printMoved(renameFile(m_tree->url("own/item"), m_tree->url("volume/item")));

            printDiagnostic(m_tree->content("own/item").toStdString());
            print("volume");
        });

        if (lines == QByteArrayList { "skip" })
            QSKIP("This machine lets its users mount nothing.");
        QCOMPARE(lines,
            (QByteArrayList { errorLine("own/item", "volume/item", "Input/output error"),
                "not moved", "content", "volume: item" }));
    }

    void aFolderDoesNotMoveIntoItselfByAnotherPath_data()
    {
        QTest::addColumn<QByteArray>("mounted");
        QTest::newRow("its own") << QByteArray("item");
        QTest::newRow("one within it") << QByteArray("item/inner");
    }

    void aFolderDoesNotMoveIntoItselfByAnotherPath()
    {
        QFETCH(const QByteArray, mounted);
        QVERIFY(m_tree->addFolder("item") && m_tree->addFolder("item/inner"));
        QVERIFY(m_tree->addFile("item/inner/menu.txt") && m_tree->addFolder("again"));

        const auto lines = linesOfChild([&] {
            if (!mountAgain(m_tree->path(mounted), m_tree->path("again"))) {
                printDiagnostic("skip");
                return;
            }
            printMoved(renameFile(m_tree->url("item"), m_tree->url("again/new")));
        });

        if (lines == QByteArrayList { "skip" })
            QSKIP("This machine lets its users mount nothing.");
        QCOMPARE(lines,
            (QByteArrayList { errorLine("item", "again/new", "Invalid argument"), "not moved" }));
        QCOMPARE(m_tree->names("item"), QByteArrayList { "inner" });
        QCOMPARE(m_tree->names("item/inner"), QByteArrayList { "menu.txt" });
    }

    void aFolderThatWouldMoveIntoItselfIsRefusedBeforeAnythingIsCopied()
    {
        QVERIFY(m_tree->addFolder("item") && m_tree->addFolder("again"));
        // Who tried would be refused for another reason.
        ::chmod(m_tree->path("item").constData(), 0555);

        const auto lines = linesOfChild([this] {
            if (!mountAgain(m_tree->path("item"), m_tree->path("again"))) {
                printDiagnostic("skip");
                return;
            }
            becomeNobody();
            printMoved(renameFile(m_tree->url("item"), m_tree->url("again/new")));
        });

        if (lines == QByteArrayList { "skip" })
            QSKIP("This machine lets its users mount nothing.");
        QCOMPARE(lines,
            (QByteArrayList { errorLine("item", "again/new", "Invalid argument"), "not moved" }));
    }

    // On a file system that cannot be told to replace nothing

    void withoutTheFlagItemsAreRenamedAndNothingIsReplaced()
    {
        QVERIFY(m_tree->addFile("menu.txt", "content") && m_tree->addFile("file", "kept"));
        QVERIFY(m_tree->addFolder("folder") && m_tree->addFolder("empty"));
        QVERIFY(m_tree->addLink("dangling", "nowhere"));

        const auto lines = linesOfChild([this] {
            refuseSystemCall(SYS_renameat2, EINVAL);
            printMoved(renameFile(m_tree->url("menu.txt"), m_tree->url("file")));
            printMoved(renameFile(m_tree->url("folder"), m_tree->url("empty")));
            printMoved(renameFile(m_tree->url("menu.txt"), m_tree->url("new.txt")));
            printMoved(renameFile(m_tree->url("folder"), m_tree->url("new folder")));
            printMoved(renameFile(m_tree->url("dangling"), m_tree->url("new link")));
        });

        QCOMPARE(lines,
            (QByteArrayList { errorLine("menu.txt", "file", "File exists"), "not moved",
                errorLine("folder", "empty", "File exists"), "not moved", "moved", "moved",
                "moved" }));
        QCOMPARE(m_tree->names(),
            (QByteArrayList { "empty", "file", "new folder", "new link", "new.txt" }));
        QCOMPARE(m_tree->content("file"), QByteArray("kept"));
        QCOMPARE(m_tree->content("new.txt"), QByteArray("content"));
    }

    void withoutTheFlagAFileNeedsNoCallThatCouldReplaceAnother()
    {
        QVERIFY(m_tree->addFile("menu.txt", "content"));

        const auto lines = linesOfChild([this] {
            refuseSystemCall(SYS_renameat2, EINVAL);
            refuseSystemCall(SYS_renameat, EIO);
            printMoved(renameFile(m_tree->url("menu.txt"), m_tree->url("new.txt")));
        });

        QCOMPARE(lines, QByteArrayList { "moved" });
        QCOMPARE(m_tree->names(), QByteArrayList { "new.txt" });
    }

    void withoutTheFlagAndWithoutLinksItemsAreRenamedAndNothingIsReplaced()
    {
        QVERIFY(m_tree->addFile("menu.txt", "content") && m_tree->addFile("file", "kept"));

        const auto lines = linesOfChild([this] {
            refuseSystemCall(SYS_renameat2, EINVAL);
            refuseSystemCall(SYS_linkat, EPERM);
            printMoved(renameFile(m_tree->url("menu.txt"), m_tree->url("file")));
            printMoved(renameFile(m_tree->url("menu.txt"), m_tree->url("new.txt")));
        });

        QCOMPARE(lines,
            (QByteArrayList {
                errorLine("menu.txt", "file", "File exists"), "not moved", "moved" }));
        QCOMPARE(m_tree->names(), (QByteArrayList { "file", "new.txt" }));
        QCOMPARE(m_tree->content("file"), QByteArray("kept"));
    }
};

QTEST_GUILESS_MAIN(FileManagementTest)
#include "FileManagementTest.moc"
