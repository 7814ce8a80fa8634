#include "Dialogs.h"

#include "ColorConvert.h"
#include "platform/picture/PictureLoader.h"

#include <cmath>

#include <QBoxLayout>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTextLayout>
#include <QTimer>
#include <QTreeView>

namespace kalvero {

namespace {

// Larger files are not previewed: the preview loads the whole file while
// the user moves through the list.
constexpr qint64 kMaxPreviewBytes = 16 * 1024 * 1024;

// A picture preview at the right of a (non-native) file dialog, following the
// file under the cursor. Files that do not load show no preview.
void addPicturePreview(QFileDialog& box) {
    box.setOption(QFileDialog::DontUseNativeDialog);
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    auto* preview = new QLabel(&box);
    preview->setObjectName(QStringLiteral("picturePreview"));
    preview->setAccessibleName(QStringLiteral("Picture preview"));
    preview->setFixedSize(160, 160);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    // The list keeps the room it had without the preview.
    box.resize(box.width() + preview->width() + qMax(0, grid->horizontalSpacing()), box.height());
    QObject::connect(&box, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
        preview->clear();
        const QFileInfo info(path);
        if (!info.isFile() || info.size() > kMaxPreviewBytes)
            return;
        try {
            const QImage image = loadPicture(path).image();
            const QSize room = preview->contentsRect().size();
            const QImage shown =
                image.width() > room.width() || image.height() > room.height()
                    ? image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                    : image;
            preview->setPixmap(QPixmap::fromImage(shown));
        } catch (...) {
            // Not a picture we can read: no preview.
        }
    });
}

// Puts the last file name into the dialog. Qt's dialog cannot show a folder
// that does not exist and would offer such a name inside the folder it shows
// instead, without its leading "/": the name is offered whole, as it was
// entered, in the nearest folder above it that exists.
void offerFileName(QFileDialog& box, const QString& fileName) {
    const QFileInfo info(fileName);
    auto* edit = box.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (info.isRelative() || info.absoluteDir().exists() || !edit) {
        box.selectFile(fileName);
        return;
    }
    QString folder = info.absolutePath();
    while (!QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).path();
        if (up == folder)
            break;
        folder = up;
    }
    box.setDirectory(folder);
    edit->setText(fileName);
}

// Qt's dialog gives the size, type and date columns of its detail view
// fixed widths that cut "176 bytes", "WMF Image" or a date with its time
// short. Each column gets the width its header and the rows shown need; the
// dialog grows to hold them, never beyond its screen, and the name column
// takes what room is left. Run again whenever a folder has been read.
void fitDetailColumns(QFileDialog& box) {
    auto* tree = box.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree || !tree->model())
        return;
    const QAbstractItemView* view = tree; // where the column measure is public
    QHeaderView* header = tree->header();
    const int columns = header->count();
    int others = 0;
    QList<int> widths(columns, 0);
    for (int i = 0; i < columns; ++i) {
        if (header->isSectionHidden(i))
            continue;
        widths[i] = qMax(header->sectionSizeHint(i), view->sizeHintForColumn(i));
        if (i > 0)
            others += widths[i];
    }
    const int needed = others + (columns > 0 ? widths[0] : 0);
    int room = tree->viewport()->width();
    if (needed > room) {
        const QScreen* screen = box.screen();
        const QRect available = screen ? screen->availableGeometry() : QRect();
        // The window frame is the difference between frame and client widths.
        const int frame = box.frameGeometry().width() - box.width();
        const int most = available.isValid() ? available.width() - frame : box.width() + needed;
        const int width = qMin(box.width() + needed - room, qMax(box.width(), most));
        if (width > box.width()) {
            room += width - box.width();
            box.resize(width, box.height());
            if (available.isValid()) {
                // Moved back inside the screen where the wider dialog would
                // stand out over its right edge.
                QRect shown = box.frameGeometry();
                if (shown.right() > available.right())
                    shown.moveRight(available.right());
                if (shown.left() < available.left())
                    shown.moveLeft(available.left());
                box.move(shown.topLeft());
            }
        }
    }
    for (int i = 1; i < columns; ++i)
        if (widths[i] > header->sectionSize(i))
            header->resizeSection(i, widths[i]);
    if (columns > 0) {
        int rest = room;
        for (int i = 1; i < columns; ++i)
            if (!header->isSectionHidden(i))
                rest -= header->sectionSize(i);
        header->resizeSection(0, qMax(widths[0], rest));
    }
}

void fitDetailColumnsWhenShown(QFileDialog& box) {
    QTimer::singleShot(0, &box, [&box] { fitDetailColumns(box); });
    if (auto* model = box.findChild<QFileSystemModel*>()) {
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &box, [&box] {
            // The rows of the folder are in the view once the event loop has
            // passed on the model's changes.
            QTimer::singleShot(0, &box, [&box] { fitDetailColumns(box); });
        });
    }
}

// A label shows a line break of its text as a line separator, which a text
// layout breaks at; the text keeps its length.
QString withLineSeparators(QString text) {
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

// The width of the widest line of `text` wrapped at word boundaries at
// `width`; a run without a break makes a line wider than `width`.
int widestLine(const QString& text, const QFont& font, int width) {
    QTextLayout layout(withLineSeparators(text), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        widest = qMax(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return int(std::ceil(widest));
}

// `text` with a line break wherever a run without a break (a long path)
// is wider than `width`; every character of it stays.
QString breakLongRuns(const QString& text, const QFont& font, int width) {
    QTextLayout layout(withLineSeparators(text), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QString broken;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const QString part = text.mid(line.textStart(), line.textLength());
        if (!broken.isEmpty() && !broken.back().isSpace())
            broken += u'\n';
        broken += part;
    }
    layout.endLayout();
    return broken;
}

// Qt's message box wraps its text at word boundaries and caps its width
// below the screen's: a word or path wider than the text's room at that cap
// was cut off at the right edge. Such a run is broken over lines instead.
class WholeTextBox final : public QMessageBox {
public:
    WholeTextBox(Icon icon, const QString& caption, const QString& text, QWidget* parent)
        : QMessageBox(icon, caption, QString(), Ok, parent) {
        // A file name in a message is shown as it is, never read as markup.
        setTextFormat(Qt::PlainText);
        setText(text);
    }

protected:
    void showEvent(QShowEvent* event) override {
        // Lays the box out at the width it will have.
        QMessageBox::showEvent(event);
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label)
            return;
        const int room = label->contentsRect().width();
        if (room > 0 && widestLine(label->text(), label->font(), room) > room)
            label->setText(breakLongRuns(label->text(), label->font(), room));
    }
};

// `font` with what the user changed in the chooser, which opened showing
// `shown` and closed on `chosen`. What was left alone keeps its value, so an
// unchanged OK keeps a family that is not installed, and its style.
QFont changedFont(const QFont& font, const QFont& shown, const QFont& chosen) {
    QFont result = font;
    if (chosen.family() != shown.family())
        result.setFamily(chosen.family());
    if (chosen.weight() != shown.weight() || chosen.style() != shown.style() ||
        chosen.styleName() != shown.styleName()) {
        result.setWeight(chosen.weight());
        result.setStyle(chosen.style());
        result.setStyleName(chosen.styleName());
    }
    if (chosen.pointSizeF() != shown.pointSizeF())
        result.setPointSizeF(chosen.pointSizeF());
    if (chosen.underline() != shown.underline())
        result.setUnderline(chosen.underline());
    if (chosen.strikeOut() != shown.strikeOut())
        result.setStrikeOut(chosen.strikeOut());
    return result;
}

} // namespace

QString errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

QString qtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts[i + 1];
        masks.replace(u';', u' ');
        QString description = parts[i];
        // Qt takes the masks from the last parenthesised group, split at
        // blanks: a description that names its masks there already gets
        // them in that form, others get them appended.
        const qsizetype open = description.lastIndexOf(u'(');
        if (open >= 0 && description.endsWith(u')'))
            description.truncate(open);
        else
            description += u' ';
        filters.append(description + u'(' + masks + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

void QtDialogs::showError(const QString& message) {
    WholeTextBox box(QMessageBox::Critical, QStringLiteral("Kalvero"), errorBoxText(message),
                     parent_);
    box.exec();
}

void QtDialogs::showMessage(const QString& message) {
    WholeTextBox box(QMessageBox::NoIcon, QStringLiteral("Kalvero"), message, parent_);
    box.exec();
}

void QtDialogs::showErrorDialog(const QString& message) {
    WholeTextBox box(QMessageBox::Critical, QStringLiteral("Error"), message, parent_);
    box.exec();
}

bool QtDialogs::executeOpenDialog(OpenDialogState& dialog) {
    QFileDialog box(parent_);
    box.setFileMode(QFileDialog::AnyFile);
    box.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.picturePreview)
        addPicturePreview(box);
    const QStringList filters = qtNameFilters(dialog.filter).split(QStringLiteral(";;"));
    box.setNameFilters(filters);
    if (dialog.filterIndex >= 1 && dialog.filterIndex <= filters.size())
        box.selectNameFilter(filters[dialog.filterIndex - 1]);
    if (!dialog.fileName.isEmpty())
        offerFileName(box, dialog.fileName);
    fitDetailColumnsWhenShown(box);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return false;
    dialog.fileName = box.selectedFiles().first();
    dialog.filterIndex = int(filters.indexOf(box.selectedNameFilter())) + 1;
    return true;
}

bool QtDialogs::executeColorDialog(TColor& color) {
    const QColor chosen = QColorDialog::getColor(toQColor(color), parent_);
    if (!chosen.isValid())
        return false;
    color = fromQColor(chosen);
    return true;
}

bool QtDialogs::executeFontDialog(QFont& font, TColor& fontColor) {
    // Qt's font dialog has no colour: it is embedded with a colour button
    // beside the OK and Cancel buttons.
    QDialog box(parent_);
    box.setWindowTitle(QStringLiteral("Font"));
    auto* fonts = new QFontDialog(font, &box);
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts->setSizeGripEnabled(false);

    QColor color = toQColor(fontColor, parent_ ? parent_->palette() : QPalette());
    bool colorChosen = false;
    auto* colorButton = new QPushButton(QStringLiteral("&Color..."), &box);
    colorButton->setAccessibleName(QStringLiteral("Font color"));
    auto showColor = [&] {
        QPixmap swatch(16, 16);
        swatch.fill(color);
        colorButton->setIcon(QIcon(swatch));
        colorButton->setToolTip(QStringLiteral("Font color: %1").arg(color.name()));
    };
    showColor();
    QObject::connect(colorButton, &QPushButton::clicked, &box, [&] {
        const QColor picked = QColorDialog::getColor(color, &box, QStringLiteral("Font Color"));
        if (!picked.isValid())
            return;
        color = picked;
        colorChosen = true;
        showColor();
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);

    auto* column = new QVBoxLayout(&box);
    column->addWidget(fonts);
    auto* row = new QHBoxLayout;
    row->addWidget(colorButton);
    row->addStretch(1);
    row->addWidget(buttons);
    column->addLayout(row);
    fonts->setVisible(true);
    // The chooser is a dialog of its own: Escape, or Return in one of its
    // lists, ends it, and with it the whole dialog.
    QObject::connect(fonts, &QDialog::accepted, &box, &QDialog::accept);
    QObject::connect(fonts, &QDialog::rejected, &box, &QDialog::reject);
    // A family that is not installed opens on the nearest one, in its
    // regular style: what the chooser shows before the user touches it.
    const QFont shown = fonts->currentFont();

    if (box.exec() != QDialog::Accepted)
        return false;
    font = changedFont(font, shown, fonts->currentFont());
    // A colour left alone keeps its stored value, a system colour included.
    if (colorChosen)
        fontColor = fromQColor(color);
    return true;
}

void HeldBackDialogs::release(Dialogs& target) {
    target_ = &target;
    // A box shown here may raise another one; each is taken off first.
    while (!held_.empty()) {
        const Held next = held_.front();
        held_.erase(held_.begin());
        show(next.box, next.message);
    }
}

void HeldBackDialogs::show(Box box, const QString& message) {
    if (!target_) {
        held_.push_back({box, message});
        return;
    }
    switch (box) {
    case Box::Error:
        target_->showError(message);
        return;
    case Box::Message:
        target_->showMessage(message);
        return;
    case Box::ErrorDialog:
        target_->showErrorDialog(message);
        return;
    }
}

void HeldBackDialogs::showError(const QString& message) {
    show(Box::Error, message);
}

void HeldBackDialogs::showMessage(const QString& message) {
    show(Box::Message, message);
}

void HeldBackDialogs::showErrorDialog(const QString& message) {
    show(Box::ErrorDialog, message);
}

bool HeldBackDialogs::executeOpenDialog(OpenDialogState& dialog) {
    return target_ && target_->executeOpenDialog(dialog);
}

bool HeldBackDialogs::executeColorDialog(TColor& color) {
    return target_ && target_->executeColorDialog(color);
}

bool HeldBackDialogs::executeFontDialog(QFont& font, TColor& fontColor) {
    return target_ && target_->executeFontDialog(font, fontColor);
}

} // namespace kalvero
