#include "AccountAddress.h"

#include <QTest>

using namespace mirror;

class AccountAddressTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anAddressIsReadAsItsServerKnowsIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("user");
        const auto row
            = [](const char* name, const char* text, const char* root, const char* user) {
                  QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(root)
                                      << QString::fromUtf8(user);
              };
        row("davs", "davs://cloud.example/dav/", "https://cloud.example/dav/", "");
        row("dav", "dav://localhost/dav/", "http://localhost/dav/", "");
        row("https", "https://cloud.example/dav/", "https://cloud.example/dav/", "");
        row("http", "http://127.0.0.1/dav/", "http://127.0.0.1/dav/", "");
        row("a slash is added", "davs://cloud.example/dav", "https://cloud.example/dav/", "");
        row("the server alone", "davs://cloud.example", "https://cloud.example/", "");
        row("a user", "davs://ann@cloud.example/", "https://cloud.example/", "ann");
        row("a user with a sign for at", "davs://ann%40mail.example@cloud.example/",
            "https://cloud.example/", "ann@mail.example");
        row("a user beyond ASCII", "davs://Zo%C3%AB@cloud.example/", "https://cloud.example/",
            "Zoë");
        row("a per cent sign in a user", "davs://a%2541@cloud.example/", "https://cloud.example/",
            "a%41");
        row("a port", "davs://ann@cloud.example:8443/", "https://cloud.example:8443/", "ann");
        row("the usual port", "davs://cloud.example:443/", "https://cloud.example/", "");
        row("the usual port of http", "dav://localhost:80/", "http://localhost/", "");
        row("another's usual port", "dav://localhost:443/", "http://localhost:443/", "");
        row("an encoded blank", "davs://cloud.example/my%20files",
            "https://cloud.example/my%20files/", "");
        row("an encoded per cent sign", "davs://cloud.example/a%2541/",
            "https://cloud.example/a%2541/", "");
        row("an encoded at sign", "davs://cloud.example/files/ann%40mail.example/",
            "https://cloud.example/files/ann%40mail.example/", "");
        row("letters beyond ASCII", "davs://cloud.example/Zo%C3%AB/",
            "https://cloud.example/Zo%C3%AB/", "");
        row("letters that nobody encoded", "davs://cloud.example/Zoë/",
            "https://cloud.example/Zo%C3%AB/", "");
        row("a query and a fragment", "https://cloud.example/dav?a=b#c",
            "https://cloud.example/dav/", "");
        row("a literal address", "davs://[::1]:8080/dav", "https://[::1]:8080/dav/", "");
        row("capitals", "DAVS://Cloud.Example/Dav", "https://cloud.example/Dav/", "");
        row("blanks around it", " https://cloud.example/dav/ ", "https://cloud.example/dav/", "");
    }

    void anAddressIsReadAsItsServerKnowsIt()
    {
        QFETCH(const QString, text);
        QFETCH(const QString, root);
        QFETCH(const QString, user);

        const std::optional<AccountAddress> address = readAddress(text);

        QVERIFY(address);
        QCOMPARE(address->root.toString(QUrl::FullyEncoded), root);
        QCOMPARE(address->user, user);
        QVERIFY(!address->hasPassword);
    }

    void aPasswordInAnAddressIsSeenAndDropped()
    {
        const auto address = readAddress(QStringLiteral("https://ann:geheim@cloud.example/"));

        QVERIFY(address && address->hasPassword);
        QCOMPARE(address->root, QUrl(QStringLiteral("https://cloud.example/")));
        QCOMPARE(address->user, QStringLiteral("ann"));
    }

    void whatIsNoFolderOnAWebServerIsNoAddress_data()
    {
        QTest::addColumn<QString>("text");
        for (const char* text : { "", "cloud.example/dav", "/dav", "https:///dav",
                 "davs:", "sftp://cloud.example/", "google-drive://ann@cloud.example/",
                 "file:///dav", "https://cloud.example:port/", "https://cloud.example/a/../b",
                 "https://cloud.example/%2e%2e/b", "https://cloud.example/a%2Fb" })
            QTest::newRow(text) << QString::fromLatin1(text);
    }

    void whatIsNoFolderOnAWebServerIsNoAddress()
    {
        QFETCH(const QString, text);

        QVERIFY(!readAddress(text));
    }

    void anAccountIsReachedByHttpsOrOnThisMachine_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("serves");
        QTest::newRow("https") << QStringLiteral("https://cloud.example/") << true;
        QTest::newRow("http") << QStringLiteral("http://cloud.example/") << false;
        QTest::newRow("http to this machine") << QStringLiteral("http://localhost/") << true;
        QTest::newRow("by its number") << QStringLiteral("http://127.0.0.1:8080/") << true;
        QTest::newRow("by the other") << QStringLiteral("http://[::1]/") << true;
    }

    void anAccountIsReachedByHttpsOrOnThisMachine()
    {
        QFETCH(const QString, root);
        QFETCH(const bool, serves);

        const AccountFinding finding = accountAt(QUrl(root), QStringLiteral("ann"),
            WebDavAccount::SelfSigned::Refuse, QStringLiteral("It"));

        QCOMPARE(finding.account.has_value(), serves);
        QCOMPARE(
            finding.problem, serves ? QString() : QStringLiteral("It is not reached by https."));
    }

    void aUserThatCannotBeSentIsRefused()
    {
        const auto problem = [](const char* user) {
            return accountAt(QUrl(QStringLiteral("https://cloud.example/")),
                QString::fromLatin1(user), WebDavAccount::SelfSigned::Refuse, QStringLiteral("It"))
                .problem;
        };

        QVERIFY(problem("a:b").contains(QStringLiteral("colon")));
        QVERIFY(problem("").contains(QStringLiteral("no user")));
        QVERIFY(problem("a b@c").isEmpty());
    }

    void theIdentityTellsFoldersAndUsersApart()
    {
        const auto identity = [](const char* root, const char* user) {
            return accountAt(QUrl(QString::fromLatin1(root)), QString::fromLatin1(user),
                WebDavAccount::SelfSigned::Refuse, QString())
                .account->identity;
        };
        const QString ann = identity("https://cloud.example/dav/", "ann");

        QCOMPARE(ann, QStringLiteral("ann https://cloud.example/dav/"));
        QVERIFY(identity("https://cloud.example/dav/", "bob") != ann);
        QVERIFY(identity("https://cloud.example/files/", "ann") != ann);
        QVERIFY(identity("https://cloud.example:8443/dav/", "ann") != ann);
    }
};

QTEST_GUILESS_MAIN(AccountAddressTest)
#include "AccountAddressTest.moc"
