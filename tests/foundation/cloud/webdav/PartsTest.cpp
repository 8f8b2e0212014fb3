#include "DeathTest.h"
#include "HttpDate.h"
#include "StatusError.h"
#include "WebDavAddress.h"

#include <QTest>

using namespace mirror;
using namespace std::chrono_literals;
using Kind = FileError::Kind;

namespace {

QUrl webDav(const QString& root) { return WebDavAddress(QUrl(root)).url(QString()); }

} // namespace

class PartsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aStatusTellsWhatToDo_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<Kind>("kind");
        const QList<std::pair<int, Kind>> kinds { { 100, Kind::NotUnderstood },
            { 200, Kind::NotUnderstood }, { 206, Kind::NotUnderstood }, { 300, Kind::Redirect },
            { 301, Kind::Redirect }, { 302, Kind::Redirect }, { 304, Kind::Redirect },
            { 307, Kind::Redirect }, { 308, Kind::Redirect }, { 399, Kind::Redirect },
            { 400, Kind::NotUnderstood }, { 401, Kind::Unauthorised }, { 403, Kind::Unauthorised },
            { 404, Kind::NotFound }, { 405, Kind::NotUnderstood }, { 408, Kind::Server },
            { 409, Kind::Conflict }, { 410, Kind::NotFound }, { 412, Kind::NotUnderstood },
            { 413, Kind::TooLarge }, { 423, Kind::Locked }, { 429, Kind::Busy },
            { 500, Kind::Server }, { 502, Kind::Server }, { 503, Kind::Busy },
            { 504, Kind::Server }, { 507, Kind::TooLarge }, { 599, Kind::Server },
            { 600, Kind::NotUnderstood } };
        for (const auto& [status, kind] : kinds)
            QTest::addRow("%d", status) << status << kind;
    }
    void aStatusTellsWhatToDo()
    {
        QFETCH(int, status);
        QFETCH(Kind, kind);

        const FileError error = errorOfStatus(status);

        QCOMPARE(error.kind, kind);
        QCOMPARE(error.status, status);
        QVERIFY(error.sentence.contains(QString::number(status)));
    }

    void aWaitIsANumberOfSecondsOrADate()
    {
        const QDateTime now = httpDate("Sun, 06 Nov 1994 08:49:37 GMT").value();

        QCOMPARE(now, QDateTime({ 1994, 11, 6 }, { 8, 49, 37 }, Qt::UTC));
        QCOMPARE(retryAfter("120", now), 120s);
        QCOMPARE(retryAfter(" 0 ", now), 0s);
        QCOMPARE(retryAfter("Sun, 06 Nov 1994 08:51:07 GMT", now), 90s);
        QCOMPARE(retryAfter("Sun, 06 Nov 1994 08:00:00 GMT", now), 0s);
        QCOMPARE(retryAfter("-5", now), 0s);
    }

    void aWaitThatIsNeitherIsNone()
    {
        const QDateTime now({ 1994, 11, 6 }, { 8, 49, 37 }, Qt::UTC);

        for (const char* text : { "", "soon", "1.5", "99999999999999999999",
                 "Sun, 06 Nov 1994 08:51:07", "Mon, 31 Feb 1994 08:51:07 GMT" })
            QVERIFY2(!retryAfter(text, now), text);
    }

    void onlyTlsAndThisMachineAreSecure_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("isSecure");
        QTest::newRow("https") << QStringLiteral("https://cloud.example/dav") << true;
        QTest::newRow("http") << QStringLiteral("http://cloud.example/dav") << false;
        QTest::newRow("http here") << QStringLiteral("http://127.0.0.1:8080/") << true;
        QTest::newRow("also here") << QStringLiteral("http://127.9.9.9/") << true;
        QTest::newRow("six") << QStringLiteral("http://[::1]/") << true;
        QTest::newRow("localhost") << QStringLiteral("http://localhost/") << true;
        QTest::newRow("not localhost") << QStringLiteral("http://localhost.example/") << false;
        QTest::newRow("not here") << QStringLiteral("http://127.0.0.1.example/") << false;
        QTest::newRow("disguised") << QStringLiteral("http://localhost@cloud.example/") << false;
        QTest::newRow("near") << QStringLiteral("http://192.168.1.1/") << false;
        QTest::newRow("everywhere") << QStringLiteral("http://0.0.0.0/") << false;
        QTest::newRow("file") << QStringLiteral("file:///tmp/") << false;
        QTest::newRow("nowhere") << QStringLiteral("https:///dav") << false;
        QTest::newRow("nothing") << QString() << false;
    }
    void onlyTlsAndThisMachineAreSecure()
    {
        QFETCH(QString, root);
        QFETCH(bool, isSecure);

        QCOMPARE(WebDavAddress(QUrl(root)).isSecure(), isSecure);
    }

    void anAddressIsAFolderWithoutCredentials()
    {
        QCOMPARE(webDav(QStringLiteral("https://u:secret@h.example/a%20b?q#f")),
            QUrl(QStringLiteral("https://h.example/a%20b/")));
        QCOMPARE(webDav(QStringLiteral("https://h.example")),
            QUrl(QStringLiteral("https://h.example/")));
    }

    void aPathIsEncodedSegmentBySegment()
    {
        const WebDavAddress address(QUrl(QStringLiteral("https://h.example/d%2Fv")));

        QCOMPARE(address.url(QStringLiteral("a b/ü?#%2F/c;d/")).toEncoded(),
            QByteArray("https://h.example/d%2Fv/a%20b/%C3%BC%3F%23%252F/c%3Bd/"));
    }

    void aPathThatLeadsElsewhereIsABrokenContract()
    {
        for (const auto& path : { "..", "a/../b", "./a", "/a", "a//b", "/", "a//" })
            QVERIFY2(deathOf([&] {
                (void)WebDavAddress(QUrl(QStringLiteral("https://h.example/")))
                    .url(QString::fromLatin1(path));
            }).aborted,
                path);
    }
};

QTEST_GUILESS_MAIN(PartsTest)
#include "PartsTest.moc"
