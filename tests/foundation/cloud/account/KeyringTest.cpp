#include "CloudAccounts.h"
#include "GnomeKeyring.h"
#include "PrivateBus.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace mirror;

namespace {

const QString password = QStringLiteral("Ziegenkäse \"%41\"");
const QString another = QStringLiteral("another");

void writeFile(const QString& name, const QString& text)
{
    QFile file(name);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("A file cannot be written.");
}

/// The line in a sentence that tells how to store a password.
QString lineIn(const QString& problem) { return problem.section(QStringLiteral("stored by: "), 1); }

} // namespace

/// The account in cloud.ini, with its password in a keyring.
class KeyringTest : public QObject {
    Q_OBJECT

private:
    const QByteArray m_address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QDBusConnection m_bus = QDBusConnection::sessionBus();
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<GnomeKeyring> m_keyring;
    std::unique_ptr<CloudAccounts> m_accounts;

    [[nodiscard]] QString iniFile() const
    {
        return m_folder->filePath(QStringLiteral("cloud.ini"));
    }

    void writeAccount(const QString& user, const QString& server = QStringLiteral("cloud.example"))
    {
        writeFile(iniFile(), QStringLiteral("url=https://%1/dav\nuser=%2\n").arg(server, user));
    }

    void begin()
    {
        AccountManners manners;
        manners.iniFile = iniFile();
        m_accounts = std::make_unique<CloudAccounts>(manners);
        m_accounts->start();
    }

    /// All on the calling thread.
    [[nodiscard]] QString passwordFoundHere() const
    {
        AccountManners manners;
        manners.iniFile = iniFile();
        CloudAccounts accounts(manners);
        QEventLoop loop;
        connect(&accounts, &CloudAccounts::changed, &loop, [&] {
            if (accounts.state() == AccountState::Available)
                loop.quit();
        });
        accounts.start();
        loop.exec();
        const Outcome<QString> found = accounts.password();
        return found ? *found : found.error().sentence;
    }

    /// An account that has its password.
    void beginWithPassword()
    {
        m_keyring->start(GnomeKeyring::Lock::Unlocked);
        writeAccount(QStringLiteral("ann"));
        begin();
        QTRY_COMPARE(state(), AccountState::NeedsAttention);
        m_storeLine = lineIn(m_accounts->problem());
        m_keyring->run(m_storeLine, password);
        QTRY_COMPARE(state(), AccountState::Available);
    }

    QString m_storeLine;

    [[nodiscard]] AccountState state() const { return m_accounts->state(); }

    /// The password, or the sentence that says why there is none.
    [[nodiscard]] QString given()
    {
        const Outcome<QString> outcome = m_accounts->password();
        return outcome ? *outcome : outcome.error().sentence;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_bus.isConnected());
        m_folder = std::make_unique<QTemporaryDir>();
        m_keyring = std::make_unique<GnomeKeyring>(m_bus);
    }

    void cleanup()
    {
        m_accounts.reset();
        m_keyring.reset();
    }

    void theFileStandsBesideThePreferences()
    {
        QVERIFY(CloudAccounts::standardIniFile().endsWith(QLatin1String("/Morrowick/cloud.ini")));
    }

    void theLineThatTheProblemNamesStoresThePassword_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("line");
        QTest::newRow("a plain name")
            << QStringLiteral("ann")
            << QStringLiteral("secret-tool store --label=Vexilo server Vexilo type "
                              "plaintext user ann@cloud.example xdg:schema "
                              "org.qt.keychain");
        QTest::newRow("a name to be quoted")
            << QStringLiteral("Zoë $HOME's")
            << QStringLiteral("secret-tool store --label=Vexilo server Vexilo type plaintext user "
                              "'Zoë $HOME'\\''s@cloud.example' xdg:schema org.qt.keychain");
    }

    void theLineThatTheProblemNamesStoresThePassword()
    {
        QFETCH(const QString, user);
        QFETCH(const QString, line);
        m_keyring->start(GnomeKeyring::Lock::Unlocked);
        writeAccount(user);
        begin();
        QTRY_COMPARE(state(), AccountState::NeedsAttention);
        QCOMPARE(lineIn(m_accounts->problem()), line);

        m_keyring->run(line, password);

        QTRY_COMPARE(state(), AccountState::Available);
        QCOMPARE(given(), password);
    }

    void aPasswordIsNotGivenToAnotherServer()
    {
        beginWithPassword();

        writeAccount(QStringLiteral("ann"), QStringLiteral("elsewhere.example"));

        QTRY_COMPARE(state(), AccountState::NeedsAttention);
        QVERIFY(m_accounts->problem().contains(QStringLiteral("ann@elsewhere.example")));
        QVERIFY(!m_accounts->password());
    }

    void aPasswordThatIsDeletedIsMissed()
    {
        beginWithPassword();

        m_keyring->run(QStringLiteral("secret-tool clear server Vexilo"), QString());

        QTRY_COMPARE(state(), AccountState::NeedsAttention);
        QCOMPARE(lineIn(m_accounts->problem()), m_storeLine);
    }

    void aKeyringThatStaysLockedNeedsAttentionUntilItIsUnlocked()
    {
        beginWithPassword();
        m_accounts.reset();
        m_keyring->stop();
        m_keyring->start(GnomeKeyring::Lock::Locked);
        begin();
        QTRY_COMPARE(state(), AccountState::Available);

        QCOMPARE(m_accounts->password().error().kind, FileError::Kind::Unauthorised);
        QCOMPARE(state(), AccountState::NeedsAttention);
        QCOMPARE(m_accounts->problem(), QStringLiteral("The keyring is locked."));

        m_keyring->unlock();
        QTRY_COMPARE(state(), AccountState::Available);
        QCOMPARE(given(), password);
    }

    void withoutAKeyringTheAccountNeedsAttentionUntilThereIsOne()
    {
        beginWithPassword();

        m_keyring->stop();
        QTRY_COMPARE(state(), AccountState::NeedsAttention);
        QCOMPARE(
            m_accounts->problem(), QStringLiteral("There is no keyring that keeps passwords."));
        QVERIFY(m_accounts->account());

        m_keyring->start(GnomeKeyring::Lock::Unlocked);
        QTRY_COMPARE(state(), AccountState::Available);
        QCOMPARE(given(), password);
    }

    void aRefusedPasswordServesAgainOnceItIsAnother()
    {
        beginWithPassword();
        QVERIFY(m_accounts->password());

        m_accounts->refused();
        QCOMPARE(state(), AccountState::NeedsAttention);
        QCOMPARE(lineIn(m_accounts->problem()), m_storeLine);

        m_keyring->run(m_storeLine, another);
        QTRY_COMPARE(state(), AccountState::Available);
        QCOMPARE(given(), another);
    }

    void aRefusedPasswordThatIsStoredAgainIsStillRefused()
    {
        beginWithPassword();
        QVERIFY(m_accounts->password());
        QList<AccountState> states;
        connect(m_accounts.get(), &CloudAccounts::changed, this, [&] { states.append(state()); });

        m_accounts->refused();
        m_keyring->run(m_storeLine, password);
        m_keyring->run(m_storeLine, another);

        QTRY_COMPARE(states, (QList { AccountState::NeedsAttention, AccountState::Available }));
    }

    void aRefusedPasswordIsTriedAgainOnceTheFileIsWrittenAnew()
    {
        beginWithPassword();
        QVERIFY(m_accounts->password());
        m_accounts->refused();
        QCOMPARE(state(), AccountState::NeedsAttention);

        writeAccount(QStringLiteral("ann"));

        QTRY_COMPARE(state(), AccountState::Available);
    }

    void aRemarkDoesNotKeepTheAccountFromServing()
    {
        beginWithPassword();

        writeFile(iniFile(),
            QStringLiteral("url=https://ann:geheim@cloud.example/dav\nuser=ann\npassword=geheim"));

        QTRY_VERIFY(m_accounts->problem().contains(QStringLiteral("ignored")));
        QCOMPARE(state(), AccountState::Available);
        QCOMPARE(given(), password);
    }

    /// What reads passwords keeps to the thread on which it read the first.
    void passwordsAreReadOnOneThreadAfterTheOther()
    {
        beginWithPassword();
        for (int turn = 0; turn < 2; ++turn) {
            QString found;
            const std::unique_ptr<QThread> thread(
                QThread::create([this, &found] { found = passwordFoundHere(); }));
            thread->start();
            QTRY_VERIFY(thread->isFinished());
            QCOMPARE(found, password);
        }
    }

    void aKeyringIsStartedOnlyForAnAccountThatNeedsIt()
    {
        const QString mark = m_folder->filePath(QStringLiteral("started"));
        const PrivateBus bus({ { QStringLiteral("org.freedesktop.secrets"),
            QStringLiteral("/usr/bin/touch ") + mark } });
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address);
        AccountManners manners;
        manners.iniFile = iniFile();
        manners.bus = QDBusConnection::connectToBus(bus.address(), QStringLiteral("another"));

        m_accounts = std::make_unique<CloudAccounts>(manners);
        m_accounts->start();
        QTRY_COMPARE(state(), AccountState::NoAccount);
        QVERIFY(!QFile::exists(mark));

        writeAccount(QStringLiteral("ann"));
        QTRY_VERIFY(QFile::exists(mark));
        QDBusConnection::disconnectFromBus(QStringLiteral("another"));
    }

    void withoutABusThereIsNoKeyringAndNoOnlineAccount()
    {
        AccountManners manners;
        manners.iniFile = iniFile();
        manners.bus = QDBusConnection(QStringLiteral("none"));

        m_accounts = std::make_unique<CloudAccounts>(manners);
        m_accounts->start();
        QTRY_COMPARE(state(), AccountState::NoAccount);
        QVERIFY(m_accounts->problem().isEmpty());

        writeAccount(QStringLiteral("ann"));
        QTRY_COMPARE(state(), AccountState::NeedsAttention);
        QCOMPARE(
            m_accounts->problem(), QStringLiteral("There is no keyring that keeps passwords."));
    }
};

int main(int argc, char* argv[])
{
    const PrivateBus bus;
    const QCoreApplication application(argc, argv);
    KeyringTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "KeyringTest.moc"
