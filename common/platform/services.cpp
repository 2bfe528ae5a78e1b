#include "common/platform/services.h"

#include "common/core/folder.h"
#include "common/core/startup.h"
#include "common/platform/dialogs.h"
#include "common/platform/printseam.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QDesktopServices>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>
#include <QWidget>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dz::ui {
namespace {
int g_beeps = 0;
std::vector<seam::Started> g_started;
}  // namespace

BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
BusyCursor::~BusyCursor() { QApplication::restoreOverrideCursor(); }

void beep() {
    ++g_beeps;
    if (!seam::enabled()) QApplication::beep();
}

namespace {
enum class Take { Held, Refused, Failed };

// Whether the open file is still the one the name points to: a lock file deleted or replaced
// (renamed over) between the open and the lock leaves a lock that no later start would see.
bool stillNamed(int fd, const QByteArray& name) {
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::lstat(name.constData(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// Opens the lock file (made when missing; read-only when it may not be written) and locks it
// without waiting. flock, not fcntl: its lock belongs to this open file, so a second open in the
// same process is refused like another process, and it is dropped only with the last descriptor.
// A lock on a file that the name no longer points to is dropped and taken again on the new one.
// A link in the lock file's place is never followed (nothing is made where it points).
Take takeLock(const QString& path, mode_t mode, int* fd) {
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: a FIFO of that name must not stop the start.
    const int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
    for (int attempt = 0; attempt < 16; ++attempt) {
        int f = ::open(name.constData(), O_RDWR | O_CREAT | flags, mode);
        if (f < 0) f = ::open(name.constData(), O_RDONLY | flags);
        if (f < 0) return Take::Failed;
        int rc;
        do rc = ::flock(f, LOCK_EX | LOCK_NB);
        while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            const int e = errno;
            ::close(f);
            return e == EWOULDBLOCK ? Take::Refused : Take::Failed;
        }
        if (stillNamed(f, name)) {
            *fd = f;
            return Take::Held;
        }
        ::close(f);
    }
    return Take::Failed;  // the name keeps changing under us: start rather than hang
}

// A folder that is this user's alone: a folder (not a link) that he owns and that nobody else may
// enter or write.
bool ownPrivateFolder(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

// This user's home folder as the password database names it (never $HOME); empty when it names none.
QByteArray homeFolder() {
    const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size_t(hint > 0 ? hint : 4096));
    for (;;) {
        passwd pw {};
        passwd* found = nullptr;
        const int rc = ::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &found);
        if (rc == ERANGE && buf.size() < (size_t(1) << 20)) {
            buf.resize(buf.size() * 2);
            continue;
        }
        if (rc != 0 || !found || !pw.pw_dir || pw.pw_dir[0] != '/') return {};
        return QByteArray(pw.pw_dir);
    }
}

// The folders of this user's alone where a running copy keeps its private lock, in the order
// taken: ".dizov" in his home folder (made mode 0700 when missing), then /run/user/<uid>. Both
// follow from the user alone, never from the environment, so that every start of his, from a
// desktop, su, ssh or cron, looks in the same places; and no other user can make a name in either.
// Only the ones that are such folders now are given (none where the home folder is missing or
// cannot be written and the system keeps no runtime folder for him).
std::vector<QString> privateFolders() {
    std::vector<QString> folders;
    if (const QByteArray home = homeFolder(); !home.isEmpty()) {
        const QByteArray own = home + (home.endsWith('/') ? "" : "/") + ".dizov";
        if ((::mkdir(own.constData(), 0700) == 0 || errno == EEXIST) && ownPrivateFolder(own))
            folders.push_back(QFile::decodeName(own));
    }
    const QByteArray runtime = "/run/user/" + QByteArray::number(qulonglong(::geteuid()));
    if (ownPrivateFolder(runtime)) folders.push_back(QFile::decodeName(runtime));
    return folders;
}

// The name of the lock file a running copy holds in a private folder, one per program folder and
// program, and per machine: a home folder may be shared by several.
QString runningLockName(const QString& exeName) {
    QString programs = QFileInfo(programFolder()).canonicalFilePath();
    if (programs.isEmpty()) programs = QFileInfo(programFolder()).absoluteFilePath();
    QByteArray machine = QSysInfo::machineUniqueId();
    if (machine.isEmpty()) machine = QSysInfo::machineHostName().toUtf8();
    const QByteArray id = QCryptographicHash::hash(machine + '\0' + QFile::encodeName(programs) + '\0' +
                                                       exeName.toUtf8(),
                                                   QCryptographicHash::Sha1)
                              .toHex()
                              .left(24);
    return QStringLiteral("dizov-") + QString::fromLatin1(id) + QLatin1Char('-') + exeName + QStringLiteral(".lock");
}

// Takes the private lock in every private folder that can hold one, so that two starts find each
// other even where one of them could not have the first folder (a home folder that could not be
// written then): Refused when a running copy holds any of them, Failed where none can be held.
Take takeRunningLocks(const QString& exeName, std::vector<InstanceLock::Running>* held) {
    const QString name = runningLockName(exeName);
    for (const QString& folder : privateFolders()) {
        const QByteArray own = QFile::encodeName(folder + QLatin1Char('/') + name);
        int fd = -1;
        const Take t = takeLock(QFile::decodeName(own), 0600, &fd);
        if (t == Take::Held) held->push_back({fd, own});
        if (t == Take::Refused) {
            InstanceLock release(-1, std::move(*held));  // the ones taken so far go again
            held->clear();
            return Take::Refused;
        }
    }
    return held->empty() ? Take::Failed : Take::Held;
}
}  // namespace

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
    for (const Running& r : running_) {
        // Removed while still locked, so that the private folder does not fill up with the names
        // of folders long gone; a start that opened it meanwhile finds it unnamed and makes a new one.
        if (stillNamed(r.fd, r.name)) ::unlink(r.name.constData());
        ::close(r.fd);
    }
}

std::unique_ptr<InstanceLock> lockSingleInstance(const QString& exeName, const QString& title, const QString& refusal,
                                                 Icon icon) {
    // The folder's own lock file: whoever runs the program on this folder holds it, the same user
    // or another one who may read the folder.
    int fd = -1;
    Take t = takeLock(programFolder() + QLatin1Char('/') + exeName + QStringLiteral(".lock"), 0644, &fd);
    if (t != Take::Refused) {
        // The lock file can be deleted, renamed over or taken away (a read-only folder, a link in its
        // place) while a copy runs, and a file lock cannot follow it. So a running copy also locks a
        // file of this folder and program in the user's private folder, where no other user can make,
        // hold or remove a name.
        std::vector<InstanceLock::Running> running;
        const Take r = takeRunningLocks(exeName, &running);
        // Not even a lock: starting is better than claiming that another instance runs.
        if (r != Take::Refused) return std::make_unique<InstanceLock>(fd, std::move(running));
        if (fd >= 0) ::close(fd);
    }
    message(nullptr, refusal.isEmpty() ? exeName + QStringLiteral(" márt fut ! ") : refusal, icon, title);
    return nullptr;
}

int runProgram(int& argc, char** argv, const ProgramStart& start,
               const std::function<std::unique_ptr<QWidget>()>& makeWindow) {
    dz::ignoreFileSizeSignal();
    dz::keepFreedMemory();
    QApplication app(argc, argv);
    initApplication(app);
    std::unique_ptr<InstanceLock> lock;
    if (start.singleInstance) {
        lock = lockSingleInstance(start.exeName.isEmpty() ? programName() : start.exeName, start.title, start.refusal,
                                  start.icon);
        if (!lock) return 0;
    }
    const std::unique_ptr<QWidget> window = makeWindow();
    if (!window) return 0;
    window->show();
    return app.exec();
}

void startSpreadsheet(const QString& file) {
    // The user's command may carry its own arguments ("localc --norestore").
    QStringList args = QProcess::splitCommand(qEnvironmentVariable("DIZOV_SPREADSHEET"));
    QString program = args.isEmpty() ? QString() : args.takeFirst();
    if (program.isEmpty()) {
        for (const char* name : {"libreoffice", "soffice", "localc"}) {
            program = QStandardPaths::findExecutable(QString::fromLatin1(name));
            if (!program.isEmpty()) {
                args << QStringLiteral("--calc");
                break;
            }
        }
    }
    if (seam::enabled()) {
        g_started.push_back({program.isEmpty() ? QStringLiteral("xdg-open") : program, file});
        return;
    }
    if (program.isEmpty()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
        return;
    }
    args << file;
    QProcess::startDetached(program, args);
}

QString programName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

void initApplication(QCoreApplication& app) {
    auto* qt = new QTranslator(&app);
    if (qt->load(QLocale(QLocale::Hungarian, QLocale::Hungary), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qt);
    else
        delete qt;
}

void nameControls(QWidget* root) {
    if (!root) return;
    if (!root->objectName().isEmpty()) root->setAccessibleDescription(root->objectName());
    for (QWidget* w : root->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            w->setAccessibleDescription(w->objectName());
}

int twips(int tw) {
    qreal dpi = 96;
    if (auto* s = QGuiApplication::primaryScreen()) dpi = s->logicalDotsPerInch();
    return qRound(tw / 15.0 * dpi / 96.0);
}

namespace seam {
int beeps() { return g_beeps; }
const std::vector<Started>& started() { return g_started; }
void resetServices() {
    g_beeps = 0;
    g_started.clear();
    resetPrintJobs();
}
}  // namespace seam

}  // namespace dz::ui
