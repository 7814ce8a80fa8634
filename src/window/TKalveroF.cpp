#include "TKalveroF.h"

#include "CalGrid.h"
#include "ColorBox.h"
#include "ColorConvert.h"
#include "DockSplitter.h"
#include "Glyphs.h"
#include "HelpSystem.h"
#include "MemoLines.h"
#include "PictureView.h"
#include "calendar/GridMetrics.h"
#include "events/EventScanner.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/ProcessLauncher.h"
#include "platform/picture/PictureLoader.h"
#include "platform/sound/SdlMediaPlayer.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace kalvero {

const QString TKalveroF::OpenDialog1Filter =
    QStringLiteral("Message Files|*.wav|Events Files|*.txt");
const QString TKalveroF::OpenPictureDialog1Filter = QStringLiteral(
    "All (*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|"
    "CompuServe GIF Image (*.gif)|*.gif|JPEG Image File (*.jpg)|*.jpg|JPEG Image File "
    "(*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|Enhanced Metafiles "
    "(*.emf)|*.emf|Metafiles (*.wmf)|*.wmf");

namespace {

const QString kDesignFont = QStringLiteral("MS Sans Serif");

// How long one slice of the editor's late fill may keep the window from input.
constexpr int kEditorFillSliceMs = 20;
// The fill begins this long after the first activation has listed today's
// day, so that frame goes out first; and at the latest this long after the
// first paint, for a window that is never activated.
constexpr int kEditorFillDelayMs = 50;
constexpr int kEditorFillLatestStartMs = 1000;

// Windows' hints break lines with CR LF; a tooltip wants LF.
QString hint(const char* first, const char* second = nullptr) {
    QString text = QString::fromLatin1(first);
    if (second)
        text += u'\n' + QString::fromLatin1(second);
    return text;
}

// The keys that drop a drop-down button's menu down (Space clicks it).
bool opensDropDown(const QEvent* event) {
    if (event->type() == QEvent::ContextMenu)
        return true; // the Menu key
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Down:
        return mods == Qt::NoModifier || mods == Qt::AltModifier;
    case Qt::Key_F10:
        return mods == Qt::ShiftModifier;
    case Qt::Key_F4:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return mods == Qt::NoModifier;
    default:
        return false;
    }
}

} // namespace

struct TKalveroF::OwnServices {
    std::unique_ptr<Clock> clock;
    std::unique_ptr<FileSystem> files;
    std::unique_ptr<Dialogs> dialogs;
    std::unique_ptr<HelpSystem> help;
    std::unique_ptr<ProcessLauncher> launcher;
};

TKalveroF::TKalveroF(WindowServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)),
      ownServices_(std::make_unique<OwnServices>()) {
    supplyDefaultServices();
    const QScreen* screen = QGuiApplication::primaryScreen();
    designScale_ = screen ? screen->logicalDotsPerInchY() / 120.0 : 0.8;

    setObjectName(QStringLiteral("KalveroF"));
    setWindowTitle(QStringLiteral("Kalvero 7"));
    setWindowIcon(applicationIcon());
    QFont font(kDesignFont);
    font.setPixelSize(dpx(13));
    setFont(font);

    OpenDialog1.filter = OpenDialog1Filter;
    OpenPictureDialog1.filter = OpenPictureDialog1Filter;
    OpenPictureDialog1.picturePreview = true;

    buildToolBar();
    buildMenus();
    buildPanels();
    connectHandlers();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { guarded([this] { Timer1Timer(); }); });
    Timer1->start();

    FormCreate();
}

TKalveroF::~TKalveroF() = default;

void TKalveroF::supplyDefaultServices() {
    auto supply = [](auto*& service, auto& own, auto make) {
        if (!service) {
            own = make();
            service = own.get();
        }
    };
    OwnServices& own = *ownServices_;
    supply(services_.clock, own.clock, [] { return std::make_unique<SystemClock>(); });
    supply(services_.files, own.files, [] { return std::make_unique<LocalFileSystem>(); });
    supply(services_.dialogs, own.dialogs, [this] { return std::make_unique<QtDialogs>(this); });
    supply(services_.help, own.help, [this] { return std::make_unique<HelpBrowser>(this); });
    supply(services_.launcher, own.launcher,
           [] { return std::make_unique<DetachedProcessLauncher>(); });
    // The voice keeps its own player, so that it is closed before it goes.
    supply(services_.player, voice.own, [] { return std::make_unique<SdlMediaPlayer>(); });
}

int TKalveroF::dpx(int designValue) const {
    return qRound(designValue * designScale_);
}

void TKalveroF::buildToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    // The design height, or more where the style needs it to show the
    // glyphs at their own size.
    ToolBar1->setMinimumHeight(dpx(29));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    auto separator = [this](const char* name) {
        QAction* s = ToolBar1->addSeparator();
        s->setObjectName(QString::fromLatin1(name));
    };
    // Each button is a stop of the Tab key (a mouse click leaves the focus
    // where it was) and has a shortcut where a common one exists that no
    // control of the window uses for itself.
    auto button = [this](const char* name, const QString& text, int image,
                         const QKeySequence& shortcut) {
        auto* a = new QAction(toolbarGlyph(image), text, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(text);
        a->setStatusTip(text);
        a->setShortcut(shortcut);
        ToolBar1->addAction(a);
        QWidget* b = ToolBar1->widgetForAction(a);
        b->setObjectName(QString::fromLatin1(name) + QStringLiteral("Button"));
        b->setFocusPolicy(Qt::TabFocus);
        return a;
    };
    separator("ToolButton1");
    goNow = button("goNow", hint("Today"), 0, QKeySequence(Qt::ALT | Qt::Key_Home));
    separator("ToolButton5");
    goPrevYear = button("goPrevYear", hint("Previous Year"), 7,
                        QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_PageUp));
    goPrevMonth =
        button("goPrevMonth", hint("Previous Month"), 1, QKeySequence(Qt::ALT | Qt::Key_PageUp));
    goNextMonth =
        button("goNextMonth", hint("Next Month"), 2, QKeySequence(Qt::ALT | Qt::Key_PageDown));
    goNextYear = button("goNextYear", hint("Next Year"), 6,
                        QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_PageDown));
    separator("ToolButton7");
    separator("ToolButton6");
    goSave = button("goSave", hint("Save All Events"), 3, QKeySequence::Save);
    goSwitch = button("goSwitch", hint("Switch between Events Editor", "and the Event Viewer"), 4,
                      QKeySequence(Qt::CTRL | Qt::Key_E));
    separator("ToolButton2");
    goSettings = new QToolButton(ToolBar1);
    goSettings->setObjectName(QStringLiteral("goSettings"));
    goSettings->setIcon(toolbarGlyph(10));
    goSettings->setToolTip(hint("Kalvero Settings"));
    goSettings->setAccessibleName(hint("Kalvero Settings"));
    goSettings->setAutoRaise(true);
    goSettings->setPopupMode(QToolButton::MenuButtonPopup);
    goSettings->setFocusPolicy(Qt::TabFocus);
    // The button itself has no command: a click or Space drops the menu
    // down as the arrow does, and so do the other keys of a drop-down.
    connect(goSettings, &QToolButton::clicked, goSettings, &QToolButton::showMenu);
    goSettings->installEventFilter(this);
    ToolBar1->addWidget(goSettings);
    // F10, the key of a menu bar, drops the menu down from anywhere in the
    // window, also when a narrow window has moved the button out of sight.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    menuKey->setObjectName(QStringLiteral("settingsKey"));
    connect(menuKey, &QShortcut::activated, this, [this] {
        if (goSettings->isVisible())
            goSettings->showMenu();
        else
            settings->exec(ToolBar1->mapToGlobal(QPoint(0, ToolBar1->height())));
    });
    // Shift+F10 opens the focused control's context menu, as the Menu key
    // does: the editor's commands, the day view's edit menu, the settings.
    auto* contextKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    contextKey->setObjectName(QStringLiteral("contextMenuKey"));
    connect(contextKey, &QShortcut::activated, this, [] {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return;
        const QRect caret = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QPoint pos = caret.isValid() ? caret.center() : focus->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, pos, focus->mapToGlobal(pos));
        QCoreApplication::sendEvent(focus, &event);
    });
    separator("ToolButton4");
    goStop = button("goStop", hint("Stop Playing Message"), 14, QKeySequence(Qt::Key_MediaStop));
    separator("ToolButton11");
    ToolButton3 = button("ToolButton3", hint("Show Help"), 8, QKeySequence::HelpContents);
}

void TKalveroF::buildMenus() {
    auto item = [this](QMenu* menu, const char* name, const char* caption, bool checkable = false,
                       bool checked = false) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(checkable);
        a->setChecked(checked);
        return a;
    };
    settings = new QMenu(this);
    settings->setObjectName(QStringLiteral("settings"));
    settings->setToolTipsVisible(true);
    Image2 = item(settings, "Image2", "Set &Image");
    Calendar1 = settings->addMenu(QStringLiteral("&Calendar Colors"));
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->menuAction()->setObjectName(QStringLiteral("Calendar1Action"));
    BackcolorCalendar1 = item(Calendar1, "BackcolorCalendar1", "&Back...");
    Month1 = item(Calendar1, "Month1", "&Month...");
    NoMonth1 = item(Calendar1, "NoMonth1", "&No Month...");
    Today1 = item(Calendar1, "Today1", "&Today...");
    WeekDay1 = item(Calendar1, "WeekDay1", "&WeekDay...");
    Backcolor1 = item(settings, "Backcolor1", "&Backcolor Events...");
    Font1 = item(settings, "Font1", "Font...");
    Display1 = item(settings, "Display1", "&Display Image", true, true);
    Legend1 = item(settings, "Legend1", "&Legend", true, true);
    AutoMessage1 = item(settings, "AutoMessage1", "&Play Messages", true, true);
    settings->addSeparator()->setObjectName(QStringLiteral("N2"));
    RandomMessage1 = item(settings, "RandomMessage1", "&Random Events", true, false);
    LoadRandom1 = item(settings, "LoadRandom1", "Load Random");
    SaveRandom1 = item(settings, "SaveRandom1", "Save Random");
    goSettings->setMenu(settings);

    Allpopup = new QMenu(this);
    Allpopup->setObjectName(QStringLiteral("Allpopup"));
    InsertMessage1 = item(Allpopup, "InsertMessage1", "&Insert Message");
    RecordMessage1 = item(Allpopup, "RecordMessage1", "&Record Message");
    AppendEvents1 = item(Allpopup, "AppendEvents1", "&Append Events");
    Allpopup->addSeparator()->setObjectName(QStringLiteral("N1"));
    Replace1 = item(Allpopup, "Replace1", "Replace...");
    ReplaceChar1 = item(Allpopup, "ReplaceChar1", "Replace Char");
}

void TKalveroF::buildPanels() {
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    setCentralWidget(central);

    // The picture panel at the right, with its splitter left of it.
    ScrollBox1 = new QScrollArea(central);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFixedWidth(dpx(299));
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAccessibleName(QStringLiteral("Month picture"));
    Image1 = new PictureView;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->resize(dpx(105), dpx(105));
    ScrollBox1->setWidget(Image1);
    Splitter1 = new DockSplitter(Qt::Vertical, ScrollBox1, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setFixedWidth(qMax(1, dpx(3)));

    Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    row->addWidget(Panel1, 1);
    row->addWidget(Splitter1);
    row->addWidget(ScrollBox1);
    auto* left = new QVBoxLayout(Panel1);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);

    // The calendar panel: header, grid, legend.
    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* cal = new QVBoxLayout(Panel2);
    cal->setContentsMargins(0, 0, 0, 0);
    cal->setSpacing(0);

    Panel3 = new QWidget(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(dpx(33));
    Panel3->installEventFilter(this);
    CalLabel = new QLabel(QStringLiteral("Month"), Panel3);
    CalLabel->setObjectName(QStringLiteral("CalLabel"));
    QFont labelFont(kDesignFont);
    labelFont.setPixelSize(dpx(13));
    labelFont.setBold(true);
    CalLabel->setFont(labelFont);
    QPalette labelPalette = CalLabel->palette();
    labelPalette.setColor(QPalette::WindowText, toQColor(clNavy));
    CalLabel->setPalette(labelPalette);
    CalLabel->move(dpx(16), dpx(8));
    CalLabel->adjustSize();
    ydate = new QLineEdit(Panel3);
    ydate->setObjectName(QStringLiteral("ydate"));
    ydate->setToolTip(QStringLiteral("Date"));
    ydate->setAccessibleName(QStringLiteral("Date"));
    ydate->resize(dpx(125), dpx(24));
    QPalette datePalette = ydate->palette();
    datePalette.setColor(QPalette::Base, datePalette.color(QPalette::Button));
    ydate->setPalette(datePalette);
    ydate->installEventFilter(this);

    Cal = new CalGrid(Panel2);
    Cal->setObjectName(QStringLiteral("Cal"));
    Cal->setAccessibleName(QStringLiteral("Month grid"));
    Cal->setDefaultColWidth(dpx(40));
    Cal->setDefaultRowHeight(dpx(24));
    Cal->installEventFilter(this);

    LegendPanel = new QWidget(Panel2);
    LegendPanel->setObjectName(QStringLiteral("LegendPanel"));
    LegendPanel->setFixedHeight(dpx(24));
    QFont legendFont(kDesignFont);
    legendFont.setPixelSize(dpx(13));
    legendFont.setBold(true);
    auto legendButton = [&](const char* name, const char* caption, int x, const QString& tip) {
        auto* b = new QToolButton(LegendPanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromLatin1(caption));
        b->setToolTip(tip);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::TabFocus);
        b->setFont(legendFont);
        b->setGeometry(dpx(x), dpx(2), dpx(49), dpx(17));
        return b;
    };
    goOnce = legendButton("goOnce", "Once", 16, hint("Change the Once Only", "event color"));
    goYear = legendButton("goYear", "Year", 72, hint("Change the Yearly", "event color"));
    goMonth = legendButton("goMonth", "Month", 128, hint("Change the Monthly", "event color"));
    goWeek = legendButton("goWeek", "Week", 184, hint("Change the weekly", "event color"));
    goBi = legendButton("goBi", "Bi", 240, hint("Change the Nth Weekday", "event color"));
    cboColor = new ColorBox(16, LegendPanel);
    cboColor->setObjectName(QStringLiteral("cboColor"));
    cboColor->setToolTip(QStringLiteral("Legend Color"));
    cboColor->setAccessibleName(QStringLiteral("Legend Color"));
    cboColor->setGeometry(dpx(296), 0, dpx(41), dpx(22));
    cboColor->addItems({u"clBlack"_qs, u"clMaroon"_qs, u"clGreen"_qs, u"clOlive"_qs, u"clNavy"_qs,
                        u"clPurple"_qs, u"clTeal"_qs, u"clGray"_qs, u"clSilver"_qs, u"clRed"_qs,
                        u"clLime"_qs, u"clYellow"_qs, u"clBlue"_qs, u"clFuchsia"_qs, u"clAqua"_qs,
                        u"clWhite"_qs});
    cboColor->setCurrentIndex(-1);
    cboColor->setDrawItemHandler(
        [this](QPainter& p, int index, const QRect& r) { cboColorDrawItem(p, index, r); });

    cal->addWidget(Panel3);
    cal->addWidget(Cal, 1);
    cal->addWidget(LegendPanel);

    // The events panel: the two memos in one place, the label under them.
    EventsPanel = new QWidget(Panel1);
    EventsPanel->setObjectName(QStringLiteral("EventsPanel"));
    EventsPanel->setFixedHeight(dpx(132));
    auto* events = new QVBoxLayout(EventsPanel);
    events->setContentsMargins(0, 0, 0, 0);
    events->setSpacing(0);
    memoStack = new QStackedWidget(EventsPanel);
    memoStack->setObjectName(QStringLiteral("memoStack"));
    AllEvents = new MemoEdit(QStringLiteral("AllEvents"), memoStack);
    AllEvents->setObjectName(QStringLiteral("AllEvents"));
    AllEvents->setAccessibleName(QStringLiteral("Events Editor"));
    AllEvents->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Both scroll bars, always there: the text's width then never changes
    // with what the editor holds.
    AllEvents->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AllEvents->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AllEvents->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette editorPalette = AllEvents->palette();
    editorPalette.setColor(QPalette::Base, editorPalette.color(QPalette::Button));
    AllEvents->setPalette(editorPalette);
    DayEvents = new MemoEdit(QStringLiteral("DayEvents"), memoStack);
    DayEvents->setObjectName(QStringLiteral("DayEvents"));
    DayEvents->setAccessibleName(QStringLiteral("Events"));
    DayEvents->setReadOnly(true);
    // Read-only, but the caret moves with the keys and text can be selected
    // and copied from the keyboard, as in the events editor.
    DayEvents->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    DayEvents->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    DayEvents->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoStack->addWidget(AllEvents);
    memoStack->addWidget(DayEvents);
    memoStack->setCurrentWidget(DayEvents);
    EventsLabel = new QLabel(QStringLiteral("Events"), EventsPanel);
    EventsLabel->setObjectName(QStringLiteral("EventsLabel"));
    EventsLabel->setAlignment(Qt::AlignCenter);
    EventsLabel->setFixedHeight(dpx(16));
    EventsLabel->setAutoFillBackground(true);
    QFont eventsFont(kDesignFont);
    eventsFont.setPixelSize(dpx(13));
    EventsLabel->setFont(eventsFont);
    QPalette eventsPalette = EventsLabel->palette();
    eventsPalette.setColor(QPalette::Window, Qt::black);
    eventsPalette.setColor(QPalette::WindowText, Qt::yellow);
    EventsLabel->setPalette(eventsPalette);
    events->addWidget(memoStack, 1);
    events->addWidget(EventsLabel);

    Splitter2 = new DockSplitter(Qt::Horizontal, EventsPanel, Panel1);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setFixedHeight(qMax(1, dpx(1)));
    left->addWidget(Panel2, 1);
    left->addWidget(Splitter2);
    left->addWidget(EventsPanel);

    // The memos pass Tab on, as the other controls do.
    AllEvents->setTabChangesFocus(true);
    DayEvents->setTabChangesFocus(true);

    // Keyboard focus: the toolbar; the grid, the legend (colour box, then
    // its buttons), the date box; the memos; the picture panel last.
    QList<QWidget*> chain;
    for (QAction* a : ToolBar1->actions())
        if (QWidget* w = ToolBar1->widgetForAction(a); w && w->focusPolicy() & Qt::TabFocus)
            chain.append(w);
    chain << Cal << cboColor << goOnce << goYear << goMonth << goWeek << goBi << ydate << AllEvents
          << DayEvents << ScrollBox1;
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    // The picture panel draws no focus of its own: its frame shows it.
    ScrollBox1->setStyleSheet(
        QStringLiteral("QScrollArea#ScrollBox1:focus { border: 1px solid palette(highlight); }"));
    // The window opens with the focus on the grid's current cell.
    Cal->setFocus();
}

void TKalveroF::connectHandlers() {
    auto on = [this](QAction* action, void (TKalveroF::*handler)()) {
        onTriggered(action, handler);
    };
    on(goNow, &TKalveroF::goNowClick);
    on(goPrevYear, &TKalveroF::goPrevYearClick);
    on(goPrevMonth, &TKalveroF::goPrevMonthClick);
    on(goNextMonth, &TKalveroF::goNextMonthClick);
    on(goNextYear, &TKalveroF::goNextYearClick);
    on(ToolButton3, &TKalveroF::ToolButton3Click);
    on(RandomMessage1, &TKalveroF::RandomMessage1Click);
    on(LoadRandom1, &TKalveroF::LoadRandom1Click);
    on(SaveRandom1, &TKalveroF::SaveRandom1Click);
    connect(AllEvents, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { Allpopup->popup(AllEvents->mapToGlobal(pos)); });
    connect(Cal, &CalGrid::mouseReleased, this, [this] { guarded([this] { CalMouseUp(); }); });
    // The keys that choose the current cell show its day, as a click does.
    connect(Cal, &CalGrid::cellChosen, this, [this] { guarded([this] { CalClick(); }); });
    Cal->setDrawCellHandler(
        [this](QPainter& p, int col, int row, const QRect& r) { CalDrawCell(p, col, row, r); });
    connectSettingsHandlers();
    connectVoiceHandlers();
    connectEditorHandlers();
    connectAppearanceHandlers();
}

void TKalveroF::onTriggered(QAction* action, void (TKalveroF::*handler)()) {
    connect(action, &QAction::triggered, this,
            [this, handler] { guarded([&] { (this->*handler)(); }); });
}

void TKalveroF::onClicked(QAbstractButton* button, void (TKalveroF::*handler)()) {
    connect(button, &QAbstractButton::clicked, this,
            [this, handler] { guarded([&] { (this->*handler)(); }); });
}

bool TKalveroF::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Cal && event->type() == QEvent::Resize) {
        Panel2Resize();
    } else if (watched == Panel3 && event->type() == QEvent::Resize) {
        placeHeaderControls();
    } else if (watched == goSettings && opensDropDown(event)) {
        goSettings->showMenu();
        return true;
    } else if (watched == ydate && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            QChar typed(u'\r');
            guarded([&] { ydateKeyPress(typed); });
            return typed.isNull();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TKalveroF::placeHeaderControls() {
    // The date box keeps its distance from the right edge.
    ydate->move(qMax(dpx(16) + CalLabel->width(), Panel3->width() - dpx(16) - ydate->width()),
                dpx(4));
}

bool TKalveroF::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        QTimer::singleShot(kEditorFillLatestStartMs, this, [this] { startEditorFill(); });
    }
    return QMainWindow::event(event);
}

void TKalveroF::closeEvent(QCloseEvent* event) {
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

// ---- Start-up, clock, help, close ----

void TKalveroF::FormCreate() {
    const QString program = services_.programPath.isEmpty()
                                ? QCoreApplication::applicationFilePath()
                                : services_.programPath;
    ExePath = folderOf(program);
    IniName = iniNameFor(program);
    guarded([this] { LoadSettings(); });
    SetCalborders();
    // Dates as text use "mm/dd/yyyy" with the locale's separator from here on.
    EventsFile = ExePath + QStringLiteral("Kalvero.txt");
    eventsDocument.emplace(files(), EventsFile);
    guarded([this] {
        // The editor keeps the text and is filled with it later; the scan
        // reads it from there.
        if (eventsDocument->load())
            AllEvents->setPendingText(eventsDocument->takeText());
    });
    EditMode = false;
    RandomList.clear();
    tables.OnceEvents.clear();
    randomDocument.emplace(files(), ExePath + QStringLiteral("RandomEvents.txt"));
    guarded([this] { RandomList = randomDocument->loadLines(); });
    guarded([this] { ScanEvents(); });
    PlayList.clear();
    // One reading of the clock, so that a start at midnight shows one day.
    // Past 31 December 9999 the calendar stays on its last day.
    const TDateTime now = clock().calendarNow();
    // A month picture that fails to load is reported; the month is shown all the same.
    if (!guarded([&] { ShowMonth(now, now); })) {
        const bool pictures = ShowImages;
        ShowImages = false;
        guarded([&] { ShowMonth(now, now); });
        ShowImages = pictures;
    }
    Cal->setCol(grid.TodayCell.x());
    Cal->setRow(grid.TodayCell.y());
    ydate->setText(DateToStr(DateOf(now), locale()));
    CurrentDate = DateOf(now);
}

void TKalveroF::FormActivate() {
    if (Cal->tag() != 0)
        return;
    Cal->setTag(1);
    guarded([this] { CalClick(); });
    QTimer::singleShot(kEditorFillDelayMs, this, [this] { startEditorFill(); });
}

void TKalveroF::startEditorFill() {
    // The editor stands behind the day view: its text goes in once the
    // window shows today, a slice per pass of the event loop, with the size
    // it will be shown at.
    AllEvents->takeGeometry(DayEvents->geometry());
    AllEvents->fillInSlices(kEditorFillSliceMs);
}

void TKalveroF::Timer1Timer() {
    // The system's own date and time, also outside the calendar's years:
    // formatting cannot fail, so no tick raises.
    setWindowTitle(QStringLiteral("Kalvero 7         ") +
                   FormatDateTime(u"d-mmm-yyyy  h:nn:ss", clock().now(), locale()));
}

void TKalveroF::ToolButton3Click() {
    services_.help->showTopic(ExePath + QStringLiteral("Kalvero.hlp"), QStringLiteral("Kalvero"));
}

bool TKalveroF::FormClose() {
    if (!guarded([this] { SaveSettings(); }))
        return false;
    RandomList.clear();
    tables.OnceEvents.clear();
    PlayList.clear();
    return true;
}

// ---- Events and the month grid ----

void TKalveroF::ScanEvents() {
    // Until the editor's fill begins, the text it will be filled with is its
    // text; once begun, the fill ends first.
    if (!AllEvents->isFilled() && !AllEvents->fillBegun()) {
        scanEventsText(AllEvents->pendingText());
        return;
    }
    AllEvents->ensureFilled();
    scanEventsText(memoText(AllEvents));
}

void TKalveroF::scanEventsText(QStringView text) {
    ScanEventsText(text, tables, locale(), [this] { setDayViewText(QString()); });
}

void TKalveroF::ShowMonth(TDateTime date) {
    ShowMonth(date, clock().calendarNow());
}

void TKalveroF::ShowMonth(TDateTime date, TDateTime now) {
    CurrentDate = date;
    const YearMonthDay ymd = DecodeDate(date);
    CurrentMonth = quint16(ymd.month);
    if (ShowImages) {
        const QString file = pathBeside(ExePath, MonthImageFiles[ymd.month]);
        if (!file.isEmpty() && files().exists(file))
            showPictureFile(file);
    }
    CalLabel->setText(monthCaption(date, locale()));
    CalLabel->adjustSize();
    placeHeaderControls();
    grid.ShowMonth(date, now, tables, colors, locale());
    showMonthCells();
}

void TKalveroF::showMonthCells() {
    for (int row = 1; row < kGridRows; ++row) {
        for (int col = 1; col < kGridCols; ++col) {
            Cal->setCellText(col, row, grid.CellTexts[col][row]);
            Cal->setCellAccessibleText(col, row, cellName(grid, col, row, locale()),
                                       cellDescription(grid.CellMeanings[col][row]));
        }
    }
    // A screen reader says the month with the grid's name.
    Cal->setAccessibleDescription(CalLabel->text());
}

void TKalveroF::SetCalborders() {
    grid.SetCalborders(colors, locale());
    for (int col = 1; col < kGridCols; ++col)
        Cal->setCellText(col, 0, grid.CellTexts[col][0]);
}

void TKalveroF::CalDrawCell(QPainter& painter, int col, int row, const QRect& rect) {
    const TCalCell& cell = grid.CalCells[col][row];
    QFont font = painter.font();
    font.setBold(drawsCellTextBold(cell.CellTextColor));
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QString text = Cal->cellText(col, row);
    const QPoint offset =
        centredTextOffset(rect, metrics.horizontalAdvance(text), metrics.height());
    painter.save();
    painter.setClipRect(rect);
    painter.fillRect(rect, toQColor(cell.CellBackColor, palette()));
    painter.setPen(toQColor(cell.CellTextColor, palette()));
    painter.drawText(rect.topLeft() + offset + QPoint(0, metrics.ascent()), text);
    painter.restore();
}

void TKalveroF::Panel2Resize() {
    if (QLayout* layout = Panel2->layout())
        layout->activate();
    const CellSize size = cellSizeForGrid(Cal->width(), Cal->height());
    Cal->setDefaultColWidth(size.colWidth);
    Cal->setDefaultRowHeight(size.rowHeight);
}

void TKalveroF::showPictureFile(const QString& path) {
    // A picture that fails to load raises before the shown one is replaced.
    Image1->setPicture(loadPicture(path));
}

// ---- Day view and random events ----

QString TKalveroF::dayViewText() const {
    return memoText(DayEvents);
}

void TKalveroF::setDayViewText(const QString& text) {
    DayEvents->setPlainText(toMemoText(text));
}

void TKalveroF::CalClick() {
    ShowDay(Cal->col(), Cal->row());
    if (RandomMessage1->isChecked() && !RandomList.isEmpty()) {
        QString text = dayViewText();
        appendViewLine(text, RandomList[picks.pick(int(RandomList.size()))]);
        setDayViewText(text);
    }
    if (AutoMessage1->isChecked() && !PlayList.isEmpty())
        goPlayList();
}

void TKalveroF::ShowDay(int col, int row) {
    const TCalCell& cell =
        grid.CalCells[qBound(0, col, kGridCols - 1)][qBound(0, row, kGridRows - 1)];
    CurrentDate = cell.CellDate;
    CurrentMonth = quint16(DecodeDate(cell.CellDate).month);
    ShownDay day = composeDay(cell, tables, locale());
    setDayViewText(day.text);
    PlayList = std::move(day.playList);
}

void TKalveroF::RandomMessage1Click() {
    // The menu turns the check mark over; the next day shown reads it.
}

void TKalveroF::LoadRandom1Click() {
    setDayViewText(randomDocument->loadText().value_or(QString()));
}

void TKalveroF::SaveRandom1Click() {
    RandomList = randomDocument->save(dayViewText());
    setDayViewText(QString());
    CalClick();
}

// ---- Navigation ----

void TKalveroF::stepMonth(MonthStep step) {
    ShowMonth(steppedMonth(CurrentDate, step));
    CalClick();
}

void TKalveroF::goPrevYearClick() {
    stepMonth(MonthStep::PreviousYear);
}
void TKalveroF::goPrevMonthClick() {
    stepMonth(MonthStep::PreviousMonth);
}
void TKalveroF::goNextMonthClick() {
    stepMonth(MonthStep::NextMonth);
}
void TKalveroF::goNextYearClick() {
    stepMonth(MonthStep::NextYear);
}

void TKalveroF::goNowClick() {
    const TDateTime now = clock().calendarNow();
    ShowMonth(DateOf(now), now);
    Cal->setCol(grid.TodayCell.x());
    Cal->setRow(grid.TodayCell.y());
    CalClick();
}

void TKalveroF::ydateKeyPress(QChar& key) {
    if (key != u'\r')
        return;
    key = QChar();
    CurrentDate = StrToDate(ydate->text(), locale(), clock().today());
    ShowMonth(CurrentDate);
}

void TKalveroF::CalMouseUp() {
    CalClick();
}

// ---- Legend ----

void TKalveroF::cboColorDrawItem(QPainter& painter, int index, const QRect& rect) {
    const std::optional<TColor> color = colorFromName(cboColor->itemText(index));
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(toQColor(color.value_or(clBlack)));
    // Inset by 2 on every side. A one-pixel outline falls one pixel right of
    // and below the rectangle's last column and row, so the outline lies on
    // the third pixel in from each edge of the item.
    painter.drawRect(QRect(QPoint(rect.left() + 2, rect.top() + 2),
                           QPoint(rect.right() - 3, rect.bottom() - 3)));
    painter.restore();
}

} // namespace kalvero
