#include "FileDrop.h"

#include "CommandRun.h"
#include "HauptPrg.h"
#include "NamedFiles.h"
#include "ui/EventGuard.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace app {

namespace {

// A drop only hands names over: it is taken as a link, else as a copy, never as a move, which
// would let the file manager remove what it dragged.
Qt::DropAction takenAction(Qt::DropActions offered)
{
    if (offered & Qt::LinkAction)
        return Qt::LinkAction;
    if (offered & Qt::CopyAction)
        return Qt::CopyAction;
    return Qt::IgnoreAction;
}

}  // namespace

FileDrop::FileDrop(THauptForm& form, std::initializer_list<QWidget*> targets) : QObject(&form), form_(form)
{
    for (QWidget* target : targets) {
        target->setAcceptDrops(true);
        target->installEventFilter(this);
    }
}

std::vector<std::string> FileDrop::droppedPaths(const QMimeData& data)
{
    std::vector<std::string> paths;
    if (!data.hasUrls())
        return paths;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            return {};
#ifdef Q_OS_WIN
        std::string path = url.toLocalFile().toStdString();
#else
        // The path's own bytes, also where they are no UTF-8: the list encodes them as %XX.
        std::string path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
#endif
        if (path.empty())
            return {};
        paths.push_back(std::move(path));
    }
    return paths;
}

bool FileDrop::windowBusy()
{
    return CommandRun::anyRunning() || QApplication::activeModalWidget() != nullptr;
}

bool FileDrop::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const Qt::DropAction action = takenAction(drop->possibleActions());
        std::vector<std::string> paths = droppedPaths(*drop->mimeData());
        if (windowBusy() || action == Qt::IgnoreAction || paths.empty()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(action);
        drop->accept();
        if (event->type() == QEvent::Drop) {
            // After the drop has been answered: the file manager does not wait for a message.
            QTimer::singleShot(0, &form_, [this, paths = std::move(paths)] {
                if (!windowBusy())
                    ui::guarded(&form_, [&] { form_.OpenNamedFiles(resolveNamedFiles(paths)); });
            });
        }
        return true;
    }
    case QEvent::DragLeave:
        return true;
    default:
        return false;
    }
}

}  // namespace app
