#include "DeskConnection.h"
#include "Fixture.h"
#include "TestRegistry.h"
#include "app/CParm.h"
#include "app/CUtils.h"
#include "app/MMain.h"
#include "app/Paths.h"
#include "app/frmMenu.h"
#include "app/frmSetup.h"
#include "app/modGlobals.h"
#include "platform/db/Database.h"
#include "platform/ui/ToolBar.h"
#include "security/frmLogin.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void programStartFolder_data();
    void programStartFolder();
    void firstStartCancelledSetup();
    void firstStartCompletedSetup();
    void completeButNoDatabasePath();
    void loginSwitch_data();
    void loginSwitch();
    void loginOnWithSuccessfulLogin();
    void pinnedDirectory_data();
    void pinnedDirectory();
    void setupLoadsDefaults();
    void setupLoadsStoredValues();
    void setupStoresOnOk_data();
    void setupStoresOnOk();
    void setupOffersNewDatabase_data();
    void setupOffersNewDatabase();
    void setupChecksServerAddress_data();
    void setupChecksServerAddress();
    void setupClear_data();
    void setupClear();
    void setupToolBar();
};

void TestStartup::firstStartCancelledSetup()
{
    Fixture f;
    f.ui.onModal("frmSetup", [](QWidget *window) {
        static_cast<frmSetup *>(window)->tbrMain->click("kCancel");
        return 0;
    });
    f.ui.answer(vbOK);
    Main();
    QCOMPARE(f.ui.modals, QStringList{"frmSetup"});
    QCOMPARE(f.ui.texts(), QStringList{"Application is not setup?"});
    QCOMPARE(f.ui.messages[0].title, QStringLiteral("APP Error"));
    QCOMPARE(f.ui.messages[0].style, int(vbOKOnly));
    QVERIFY(!MainMenu());
    QVERIFY(!f.hasSetting("COMPLETE"));
    VERIFY_CLEAN(f);
}

void TestStartup::firstStartCompletedSetup()
{
    Fixture f;
    const QString db = f.dbPath;
    f.ui.onModal("frmSetup", [db](QWidget *window) {
        auto *setup = static_cast<frmSetup *>(window);
        setup->txtDB->setText(db);
        setup->cmdUpdate->click();
        return 1;
    });
    f.ui.onModal("frmSplash");
    Main();
    // The login box was never ticked, so the program starts without a login.
    QCOMPARE(f.ui.modals, QStringList({"frmSetup", "frmSplash"}));
    QVERIFY(MainMenu());
    QCOMPARE(CurrentGroup, QStringLiteral("administrator"));
    QVERIFY(CurrentUserID.isEmpty());
    QVERIFY(LoginDisabled);
    QCOMPARE(ConnectString, QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + db);
    VERIFY_CLEAN(f);
}

void TestStartup::completeButNoDatabasePath()
{
    Fixture f;
    f.setting("COMPLETE", "1");
    f.setting("TARNU", "");
    f.ui.answer(vbOK);
    Main();
    QVERIFY(f.ui.modals.isEmpty());
    QCOMPARE(f.ui.texts(), QStringList{"Application is not setup?"});
    QVERIFY(!MainMenu());
    VERIFY_CLEAN(f);
}

void TestStartup::loginSwitch_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<bool>("loginShown");
    QTest::newRow("missing means login") << QString() << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("any other text") << "yes" << false;
    QTest::newRow("empty") << "" << false;
}

void TestStartup::loginSwitch()
{
    QFETCH(QString, login);
    QFETCH(bool, loginShown);
    Fixture f;
    f.setUp();
    if (login.isNull())
        Parm().removeRParm("LOGIN");
    else
        f.setting("LOGIN", login);
    // A login window that is closed without a login leaves the program without a window.
    f.ui.onModal("frmLogin", [](QWidget *) { return 0; });
    f.ui.onModal("frmSplash");
    Main();
    QCOMPARE(f.ui.modals.contains("frmLogin"), loginShown);
    QCOMPARE(bool(MainMenu()), !loginShown);
    QCOMPARE(LoginDisabled, !loginShown);
    if (!loginShown) {
        QCOMPARE(CurrentGroup, QStringLiteral("administrator"));
        QCOMPARE(f.ui.modals, QStringList{"frmSplash"});
        QVERIFY(!MainMenu()->mnuLogin->isEnabled());
        QVERIFY(!MainMenu()->mnuChangePass->isEnabled());
    }
    VERIFY_CLEAN(f);
}

void TestStartup::loginOnWithSuccessfulLogin()
{
    Fixture f;
    f.setUp("1");
    f.ui.onModal("frmLogin", [](QWidget *window) {
        auto *login = static_cast<frmLogin *>(window);
        login->txtUID->setText("admin");
        login->txtPWD->setText("rowan");
        login->cmdOK->click();
        return login->result();
    });
    f.ui.onModal("frmSplash");
    Main();
    QCOMPARE(f.ui.modals, QStringList({"frmLogin", "frmSplash"}));
    QVERIFY(!LoginFailed);
    QCOMPARE(CurrentUserID, QStringLiteral("admin"));
    QCOMPARE(CurrentGroup, QStringLiteral("Administrator"));
    QVERIFY(MainMenu());
    QVERIFY(MainMenu()->mnuDatabase->isEnabled());
    VERIFY_CLEAN(f);
}

void TestStartup::pinnedDirectory_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<bool>("pinned");
    QTest::newRow("missing") << QString() << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("other") << "x" << true;
}

void TestStartup::pinnedDirectory()
{
    QFETCH(QString, dir);
    QFETCH(bool, pinned);
    Fixture f;
    f.setUp();
    if (!dir.isNull())
        f.setting("DIR", dir);
    f.ui.onModal("frmSplash");
    Main();
    QCOMPARE(DefaultDirPinned, pinned);
}

void TestStartup::programStartFolder_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("start"); // HOME for the user's home
    QTest::newRow("installed") << "/usr/bin"
                               << "HOME";
    QTest::newRow("installed elsewhere") << "/opt/corvina/bin"
                                         << "HOME";
    QTest::newRow("a build of one's own") << "/work/corvina/build"
                                          << "/work/corvina/build";
    QTest::newRow("a folder that only begins like a system one") << "/usrlocal/bin"
                                                                 << "/usrlocal/bin";
}

// A file panel meant to start in the program's folder starts in the user's home when the
// program is installed among the system's programs.
void TestStartup::programStartFolder()
{
    QFETCH(QString, program);
    QFETCH(QString, start);
    QCOMPARE(ProgramStartFolder(program), start == "HOME" ? QDir::homePath() : start);
}

void TestStartup::setupLoadsDefaults()
{
    Fixture f;
    frmSetup setup;
    setup.Form_Load();
    QCOMPARE(setup.windowTitle(), QStringLiteral("Database Setup"));
    QCOMPARE(setup.txtLogFile->text(), DefaultLogPath());
    QCOMPARE(setup.txtDB->text(), DefaultDatabasePath());
    QCOMPARE(DatabasePath, DefaultDatabasePath());
    for (QLineEdit *box : {setup.txtDsn, setup.txtServer, setup.txtUserId, setup.txtPWD})
        QVERIFY(box->text().isEmpty());
    QVERIFY(!setup.chkLogin->isChecked());
    QVERIFY(setup.cmdUpdate->isVisibleTo(&setup));
    QVERIFY(setup.cmdClear->isVisibleTo(&setup));
}

void TestStartup::setupLoadsStoredValues()
{
    Fixture f;
    f.setUp("1");
    f.setting("SERVER", "srv");
    frmSetup setup;
    setup.Form_Load();
    QCOMPARE(setup.txtDB->text(), f.dbPath);
    QCOMPARE(setup.txtLogFile->text(), f.logPath);
    QCOMPARE(setup.txtServer->text(), QStringLiteral("srv"));
    QVERIFY(setup.chkLogin->isChecked());
    QCOMPARE(setup.loginSwitch(), QStringLiteral("1"));
}

void TestStartup::setupStoresOnOk_data()
{
    QTest::addColumn<QString>("storedLogin");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("expected");
    QTest::newRow("loaded checked, untouched") << "1" << 0 << "1";
    QTest::newRow("loaded unchecked, untouched") << "0" << 0 << "";
    QTest::newRow("missing, untouched") << QString() << 0 << "";
    QTest::newRow("ticked") << "0" << 1 << "1";
    QTest::newRow("unticked") << "1" << 1 << "0";
    QTest::newRow("ticked and unticked") << "0" << 2 << "0";
}

void TestStartup::setupStoresOnOk()
{
    QFETCH(QString, storedLogin);
    QFETCH(int, clicks);
    QFETCH(QString, expected);
    Fixture f;
    if (!storedLogin.isNull())
        f.setting("LOGIN", storedLogin);
    // A file's name is stored as typed, quotes and all; a server's address as it is.
    const QString database = f.onServer() ? f.dbPath : f.dir() + "/o'neil's.mdb";
    if (!f.onServer())
        QVERIFY(QFile::copy(f.dbPath, database));
    frmSetup setup;
    setup.show();
    setup.txtDB->setText(database);
    setup.txtLogFile->setText(f.logPath);
    setup.txtServer->setText("server");
    setup.txtDsn->setText("dsn");
    setup.txtUserId->setText("login id");
    setup.txtPWD->setText("pw");
    for (int i = 0; i < clicks; ++i)
        setup.chkLogin->click();
    setup.cmdUpdate->click();
    QCOMPARE(setup.result(), int(QDialog::Accepted));
    QCOMPARE(f.setting("TARNU"), database);
    QCOMPARE(DatabasePath, database);
    QCOMPARE(f.setting("LOGFILE"), f.logPath);
    QCOMPARE(f.setting("COMPLETE"), QStringLiteral("1"));
    QCOMPARE(f.setting("LOGIN"), expected);
    for (const char *key : {"DSN", "SERVER", "UID", "PWD"}) {
        QVERIFY(f.hasSetting(key));
        QVERIFY(f.setting(key).isEmpty());
    }
    // The change is told in the log it names.
    QVERIFY2(f.logText().endsWith(
                     QStringLiteral(",0,\"Settings changed: database %1, log %2, "
                                    "login %3\"\r\n")
                             .arg(database, f.logPath, expected == "1" ? "asked" : "not asked")),
             qPrintable(f.logText()));
    VERIFY_CLEAN(f);
}

namespace {

// Types database into the setup window and presses OK, answering the question asked (answer 0:
// none expected) and then the message shown, if any; the texts shown start as expected.
void pressOk(Fixture &f, frmSetup &setup, const QString &database, int answer,
             const QString &question, const QString &message)
{
    setup.show();
    setup.txtDB->setText(database);
    QStringList expected;
    if (answer != 0) {
        f.ui.answer(answer);
        expected << question;
    }
    if (!message.isEmpty()) {
        f.ui.answer(vbOK);
        expected << message;
    }
    setup.cmdUpdate->click();
    const QStringList texts = f.ui.texts();
    QCOMPARE(texts.size(), expected.size());
    for (int i = 0; i < texts.size(); ++i)
        QVERIFY2(texts[i].startsWith(expected[i]), qPrintable(texts[i]));
}

} // namespace

void TestStartup::setupOffersNewDatabase_data()
{
    // path is relative to the test's folder unless absolute; answer 0 means no question asked.
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("stored");
    const QString none;
    QTest::newRow("existing file: no question") << "tarnu.mdb" << 0 << none << true;
    QTest::newRow("nothing named: no question") << "" << 0 << none << true;
    QTest::newRow("yes makes it, folders too")
            << "new/data/tarnu.mdb" << int(vbYes) << none << true;
    QTest::newRow("no stores nothing") << "absent.mdb" << int(vbNo) << none << false;
    QTest::newRow("folder blocked by a file")
            << "tarnu.mdb/sub/x.mdb" << int(vbYes) << "Error: Cannot make the folder '" << false;
    QTest::newRow("folder takes no files")
            << "/proc/self/x.mdb" << int(vbYes) << "Error: Operation not permitted" << false;
}

void TestStartup::setupOffersNewDatabase()
{
    QFETCH(QString, path);
    QFETCH(int, answer);
    QFETCH(QString, error);
    QFETCH(bool, stored);
    SKIP_ON_SERVER();
    Fixture f;
    if (!path.isEmpty() && QDir::isRelativePath(path))
        path = QDir(f.dir()).filePath(path);
    const bool existed = QFileInfo::exists(path);
    frmSetup setup;
    pressOk(f, setup, path, answer,
            "The database file " + QDir::toNativeSeparators(path)
                    + " does not exist. Do you want to create a new database there?",
            error);
    if (QTest::currentTestFailed())
        return;
    if (answer != 0) {
        QCOMPARE(f.ui.messages[0].title, QStringLiteral("Create Database"));
        QCOMPARE(f.ui.messages[0].style, vbYesNo + vbCritical);
    }
    QCOMPARE(setup.isVisible(), !stored);
    QCOMPARE(f.hasSetting("TARNU"), stored);
    QCOMPARE(f.hasSetting("COMPLETE"), stored);
    QCOMPARE(QFileInfo::exists(path), existed || (stored && !path.isEmpty()));
    if (stored && !existed && !path.isEmpty()) {
        // The new database holds the same starting rows as one made with --create-database.
        DeskConnection made(path);
        for (const char *sql :
             {"SELECT userid || usergroup FROM tblusers", "SELECT id FROM tblreports ORDER BY id",
              "SELECT CodeType FROM CodeTypes ORDER BY CodeType"})
            QCOMPARE(FirstColumn(made, sql), f.column(sql));
    }
    VERIFY_CLEAN(f);
}

void TestStartup::setupChecksServerAddress_data()
{
    // address: a server address, or "test" for the test's own database, "empty" for a database
    // without tables; answer 0 means no question asked.
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("stored");
    const QString none;
    QTest::newRow("password in the address") << "postgresql://someone:secret@127.0.0.1/corvina" << 0
                                             << "Passwords are not kept in the settings." << false;
    QTest::newRow("no server answers")
            << "postgresql://someone@127.0.0.1:1/corvina?connect_timeout=2" << 0
            << "Error: connection to server at \"127.0.0.1\", port 1 failed" << false;
    if (TestServer().isEmpty())
        return;
    QTest::newRow("tables there: no question") << "test" << 0 << none << true;
    QTest::newRow("no tables, yes makes them") << "empty" << int(vbYes) << none << true;
    QTest::newRow("no tables, no stores nothing") << "empty" << int(vbNo) << none << false;
}

void TestStartup::setupChecksServerAddress()
{
    QFETCH(QString, address);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(bool, stored);
    Fixture f;
    ScratchDatabase empty(f.dir(), "empty.mdb");
    if (address == "test")
        address = f.dbPath;
    else if (address == "empty")
        address = empty.address;
    frmSetup setup;
    pressOk(f, setup, address, answer,
            "The database " + address
                    + " holds no tables of this program. Do you want to create them there?",
            message);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(setup.isVisible(), !stored);
    QCOMPARE(f.hasSetting("COMPLETE"), stored);
    if (stored)
        QCOMPARE(f.setting("TARNU"), address);
    if (address == empty.address) {
        DeskConnection made(address);
        QCOMPARE(db::ColumnsOf(made, "tblusers").isEmpty(), !stored);
    }
    VERIFY_CLEAN(f);
}

void TestStartup::setupClear_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("OK") << int(vbOK);
    QTest::newRow("Cancel") << int(vbCancel);
}

void TestStartup::setupClear()
{
    QFETCH(int, answer);
    Fixture f;
    f.setUp();
    frmSetup setup;
    setup.show();
    f.ui.answer(answer);
    setup.cmdClear->click();
    QCOMPARE(f.ui.texts(), QStringList{"This will clear the windows registry."});
    QCOMPARE(f.ui.messages[0].title, QStringLiteral("Setup"));
    QCOMPARE(f.ui.messages[0].style, vbOKCancel + vbCritical + vbDefaultButton2);
    QVERIFY(!setup.cmdClear->isVisible());
    QCOMPARE(f.hasSetting("COMPLETE"), answer != vbOK);
    QCOMPARE(f.hasSetting("TARNU"), answer != vbOK);
    QCOMPARE(Utils().isSetUp(), answer != vbOK);
    VERIFY_CLEAN(f);
}

void TestStartup::setupToolBar()
{
    Fixture f;
    frmSetup setup;
    setup.show();
    setup.txtDB->setText("typed but not stored");
    f.ui.answer(vbOK);
    setup.tbrMain->click("kHelp");
    QCOMPARE(f.ui.texts(), QStringList{"Enter name and location of database file."});
    QCOMPARE(f.ui.messages[0].style, int(vbInformation));
    setup.tbrMain->click("kCancel");
    QVERIFY(!setup.isVisible());
    QVERIFY(!f.hasSetting("TARNU"));
    QVERIFY(!f.hasSetting("COMPLETE"));
    VERIFY_CLEAN(f);
}

REGISTER_TEST(TestStartup)
#include "tst_startup.moc"
