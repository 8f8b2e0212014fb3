#include "CloudIni.h"
#include "CloudIniFile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace mirror;

namespace {

const QByteArray complete = "url = https://cloud.example/dav\nuser = ann\n";

void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("A file cannot be written.");
}

/// As editors do it.
void replaceFile(const QString& name, const QByteArray& bytes)
{
    writeFile(name + QLatin1Char('~'), bytes);
    if (::rename(QFile::encodeName(name + QLatin1Char('~')).constData(),
            QFile::encodeName(name).constData())
        != 0)
        qFatal("A file cannot be replaced.");
}

QString userIn(const CloudIniFile& file)
{
    return file.finding() && file.finding()->account ? file.finding()->account->user : QString();
}

} // namespace

class CloudIniTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theAccountIsReadAsItStands()
    {
        const AccountFinding finding = readCloudIni("\xEF\xBB\xBF# mine\n[General]\n"
                                                    "URL=https://cloud.example/a%20b,c;d\r\n"
                                                    "user = Zo\xC3\xAB \"=\" \\x41\n"
                                                    "; what for?\ncolour=blue\n=\n\nnonsense\n"
                                                    "accept_self_signed=True");

        QVERIFY2(finding.account, qPrintable(finding.problem));
        QCOMPARE(finding.account->root, QUrl(QStringLiteral("https://cloud.example/a%20b,c;d/")));
        QCOMPARE(finding.account->user, QStringLiteral("Zoë \"=\" \\x41"));
        QCOMPARE(finding.account->selfSigned, WebDavAccount::SelfSigned::AcceptPinned);
        QVERIFY(finding.problem.isEmpty());
    }

    void selfSignedCertificatesAreRefusedUnlessAccepted()
    {
        QCOMPARE(readCloudIni(complete).account->selfSigned, WebDavAccount::SelfSigned::Refuse);
        QCOMPARE(readCloudIni(complete + "accept_self_signed=false").account->selfSigned,
            WebDavAccount::SelfSigned::Refuse);
    }

    void whatIsWrongIsSaid_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        const auto row = [](const char* name, const char* bytes, const char* problem) {
            QTest::newRow(name) << QByteArray(bytes) << QString::fromLatin1(problem);
        };
        row("empty", "", "cloud.ini names no url.");
        row("no url", "user=ann", "cloud.ini names no url.");
        row("no address", "url=cloud.example\nuser=ann",
            "The url in cloud.ini is not the address of a folder.");
        row("no user", "url=https://cloud.example/", "The account in cloud.ini names no user.");
        row("a colon", "url=https://cloud.example/\nuser=a:b",
            "The account in cloud.ini has a user's name with a colon.");
        row("http", "url=http://cloud.example/\nuser=ann",
            "The account in cloud.ini is not reached by https.");
        row("neither", "url=https://cloud.example/\nuser=ann\naccept_self_signed=perhaps",
            "accept_self_signed in cloud.ini is neither true nor false.");
        QTest::newRow("binary") << QByteArray("\xFF\xFE\0=\0\n\x80=\x80", 9)
                                << QStringLiteral("cloud.ini names no url.");
    }

    void whatIsWrongIsSaid()
    {
        QFETCH(const QByteArray, bytes);
        QFETCH(const QString, problem);

        const AccountFinding finding = readCloudIni(bytes);

        QVERIFY(!finding.account);
        QCOMPARE(finding.problem, problem);
    }

    void aPasswordIsIgnoredAndThatIsSaid_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("a line of its own") << complete + "Password = geheim";
        QTest::newRow("in the url")
            << QByteArray("url=https://ann:geheim@cloud.example/dav\nuser=ann");
    }

    void aPasswordIsIgnoredAndThatIsSaid()
    {
        QFETCH(const QByteArray, bytes);

        const AccountFinding finding = readCloudIni(bytes);

        QCOMPARE(finding.account, readCloudIni(complete).account);
        QVERIFY(finding.problem.contains(QStringLiteral("ignored")));
        QVERIFY(!finding.problem.contains(QStringLiteral("geheim")));
    }

    void theFileIsFollowedFromBeforeItsFolderExists()
    {
        const QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("config/Morrowick/cloud.ini"));
        CloudIniFile file(name);
        file.start();
        QVERIFY(!file.finding());

        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("config/Morrowick"))));
        writeFile(name, complete);
        QTRY_COMPARE(userIn(file), QStringLiteral("ann"));

        replaceFile(name, "url=https://cloud.example/\nuser=bob");
        QTRY_COMPARE(userIn(file), QStringLiteral("bob"));

        writeFile(name, "url=https://cloud.example/\nuser=eve"); // in place, after a replacement
        QTRY_COMPARE(userIn(file), QStringLiteral("eve"));

        QVERIFY(QFile::remove(name));
        QTRY_VERIFY(!file.finding());
    }

    void aFileThatWasWrittenAnewIsToldOfThoughItSaysTheSame()
    {
        const QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("cloud.ini"));
        writeFile(name, complete);
        CloudIniFile file(name);
        file.start();
        QCOMPARE(userIn(file), QStringLiteral("ann"));
        QSignalSpy changes(&file, &CloudIniFile::changed);

        QFile touched(name);
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(
            QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        touched.close();

        QTRY_VERIFY(!changes.isEmpty());
        QCOMPARE(userIn(file), QStringLiteral("ann"));
    }

    void otherFilesOfTheFolderAreNotToldOf()
    {
        const QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("cloud.ini"));
        CloudIniFile file(name);
        file.start();
        QList<bool> found;
        connect(
            &file, &CloudIniFile::changed, this, [&] { found.append(file.finding().has_value()); });
        QFileSystemWatcher folderWatcher({ folder.path() });
        QSignalSpy stirs(&folderWatcher, &QFileSystemWatcher::directoryChanged);

        writeFile(folder.filePath(QStringLiteral("Vexilo.ini")), "bill=1");
        QVERIFY(stirs.wait());
        replaceFile(name, complete);

        QTRY_COMPARE(found, QList { true });
    }

    void whatIsNoReadableFileIsAProblem()
    {
        const QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("cloud.ini"));
        QVERIFY(QDir().mkpath(name));

        CloudIniFile file(name);
        file.start();

        QVERIFY(file.finding() && !file.finding()->account);
        QCOMPARE(file.finding()->problem, QStringLiteral("cloud.ini cannot be read."));
    }

    void aFileThatIsFarTooLongIsNotRead()
    {
        const QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("cloud.ini"));
        writeFile(name, complete + QByteArray(100000, '#'));

        CloudIniFile file(name);
        file.start();

        QCOMPARE(file.finding()->problem, QStringLiteral("cloud.ini is too long."));
    }
};

QTEST_GUILESS_MAIN(CloudIniTest)
#include "CloudIniTest.moc"
