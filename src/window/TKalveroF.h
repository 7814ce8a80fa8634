#pragma once

#include "calendar/DayView.h"
#include "calendar/MonthGrid.h"
#include "calendar/Navigation.h"
#include "events/EventTables.h"
#include "events/EventsDocument.h"
#include "events/RandomEventsDocument.h"
#include "platform/CalendarColors.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/Locale.h"
#include "platform/TextFile.h"
#include "settings/Settings.h"
#include "window/Dialogs.h"
#include "window/MemoEdit.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class QAbstractButton;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QToolBar;
class QToolButton;

namespace kalvero {

class CalGrid;
class Clock;
class ColorBox;
class Dialogs;
class DockSplitter;
class FileSystem;
class HelpSystem;
class MediaPlayer;
class ProcessLauncher;
class PictureView;
class ReplaceDialog;

// What the window needs from outside; tests give fakes. Null pointers take
// the real thing.
struct WindowServices {
    QString programPath; // the program file; its folder holds the user's files
    const Clock* clock = nullptr;
    FileSystem* files = nullptr;
    Dialogs* dialogs = nullptr;
    HelpSystem* help = nullptr;
    MediaPlayer* player = nullptr;       // plays the voice messages
    ProcessLauncher* launcher = nullptr; // starts the sound recorder
    Locale locale = Locale::english();
};

// The main window. Its handlers keep the names of the controls and events
// they serve; each runs inside one guard that shows the default error box.
class TKalveroF : public QMainWindow {
    Q_OBJECT

public:
    explicit TKalveroF(WindowServices services, QWidget* parent = nullptr);
    ~TKalveroF() override;

    // First activation and close, for callers that drive the window without
    // a window system. Returns false when the close is abandoned.
    void FormActivate();
    bool FormClose();

    // Shows the month of `date`.
    void ShowMonth(TDateTime date);
    void CalDrawCell(QPainter& painter, int col, int row, const QRect& rect);
    // Shows the day of the grid's current cell, as a click on it does.
    void CalClick();
    void goPlayList();
    void goSwitchClick();
    void goSaveClick();
    // The legend's colour swatches.
    void cboColorDrawItem(QPainter& painter, int index, const QRect& rect);

    // Runs `action`, showing what it raises in the default error box.
    // Returns whether it ran to its end.
    template <class F> bool guarded(F&& action);

    // Window state. The members keep the order they are built and torn down
    // in; the access changes around them: public what callers and tests
    // read, private the rest.
    QString ExePath;
    QString IniName;
    QString EventsFile;

private:
    bool EditMode = false;

public:
    TDateTime CurrentDate = 0;
    quint16 CurrentMonth = 0;
    bool ShowImages = true;
    QString MonthImageFiles[13];
    CalendarColors colors;
    EventTables tables;
    MonthGrid grid;
    QStringList RandomList;
    QStringList PlayList;

private:
    PickGenerator picks;

public:
    // The events file and the random-events file, from start-up on.
    std::optional<EventsDocument> eventsDocument;

private:
    std::optional<RandomEventsDocument> randomDocument;

    // Components, by the names the handlers use.
    QToolBar* ToolBar1 = nullptr;
    QAction* goNow = nullptr;
    QAction* goPrevYear = nullptr;
    QAction* goPrevMonth = nullptr;
    QAction* goNextMonth = nullptr;
    QAction* goNextYear = nullptr;
    QAction* goSave = nullptr;
    QAction* goSwitch = nullptr;
    QToolButton* goSettings = nullptr;
    QAction* goStop = nullptr;
    QAction* ToolButton3 = nullptr;
    QMenu* settings = nullptr;
    QAction* Image2 = nullptr;
    QMenu* Calendar1 = nullptr;
    QAction* BackcolorCalendar1 = nullptr;
    QAction* Month1 = nullptr;
    QAction* NoMonth1 = nullptr;
    QAction* Today1 = nullptr;
    QAction* WeekDay1 = nullptr;
    QAction* Backcolor1 = nullptr;
    QAction* Font1 = nullptr;
    QAction* Display1 = nullptr;
    QAction* Legend1 = nullptr;
    QAction* AutoMessage1 = nullptr;
    QAction* RandomMessage1 = nullptr;
    QAction* LoadRandom1 = nullptr;
    QAction* SaveRandom1 = nullptr;
    QMenu* Allpopup = nullptr;
    QAction* InsertMessage1 = nullptr;
    QAction* RecordMessage1 = nullptr;
    QAction* AppendEvents1 = nullptr;
    QAction* Replace1 = nullptr;
    QAction* ReplaceChar1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    PictureView* Image1 = nullptr;
    DockSplitter* Splitter1 = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* EventsPanel = nullptr;
    QLabel* EventsLabel = nullptr;
    QStackedWidget* memoStack = nullptr;

public:
    MemoEdit* AllEvents = nullptr; // filled after the first paint, or when first needed
    MemoEdit* DayEvents = nullptr;

private:
    DockSplitter* Splitter2 = nullptr;
    QWidget* Panel2 = nullptr;
    QWidget* Panel3 = nullptr;
    QLabel* CalLabel = nullptr;
    QLineEdit* ydate = nullptr;
    QWidget* LegendPanel = nullptr;
    QToolButton* goOnce = nullptr;
    QToolButton* goYear = nullptr;
    QToolButton* goMonth = nullptr;
    QToolButton* goWeek = nullptr;
    QToolButton* goBi = nullptr;
    ColorBox* cboColor = nullptr;
    CalGrid* Cal = nullptr;
    QTimer* Timer1 = nullptr;

public:
    // The filters of the two open dialogs.
    static const QString OpenDialog1Filter;
    static const QString OpenPictureDialog1Filter;

private:
    // The dialog components: what they keep between uses.
    OpenDialogState OpenDialog1;

public:
    OpenDialogState OpenPictureDialog1;
    TColor ColorDialog1Color = clBlack; // the colour last confirmed in the colour dialog

private:
    ReplaceDialog* ReplaceDialog1 = nullptr; // modeless find-and-replace

    // ---- State of the voice messages (owned by TKalveroFVoice.cpp) ----
    // The player in use: the services' own, or else one the window makes.
    // When the window goes, it leaves the player closed and no longer
    // notifying, so no notice reaches a window that is gone.
    struct VoicePlayer {
        VoicePlayer();
        ~VoicePlayer();
        VoicePlayer(const VoicePlayer&) = delete;
        VoicePlayer& operator=(const VoicePlayer&) = delete;
        MediaPlayer* player = nullptr;
        std::unique_ptr<MediaPlayer> own;
    };
    VoicePlayer voice;

    // ---- State of the settings (owned by TKalveroFSettings.cpp) ----
    // The day view's colours as the settings file is to hold them: as loaded,
    // or as the user last confirmed them. A system colour is thus written back
    // as that system colour only while the user has confirmed no colour.
    TColor storedDayFontColor = clBlack;
    TColor storedDayBackColor = clWhite;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Start-up, clock, help.
    void FormCreate();
    void Timer1Timer();
    void ToolButton3Click();

    // Settings (defaults until the settings file is read).
    void LoadSettings();
    void SaveSettings();
    void applyStoredBounds(const Settings& s);
    // A legend button's command: the kind's colour from the selected swatch,
    // on the button and in the settings file at once.
    void legendButtonClick(QToolButton* button, TColor& variable, QStringView key);

    // Events and month grid.
    void ScanEvents();
    // As ShowMonth(date), with today's cell marked for `now`, a clock reading
    // the caller has taken already.
    void ShowMonth(TDateTime date, TDateTime now);
    void SetCalborders();
    void Panel2Resize();

    // Day view and random events.
    void ShowDay(int col, int row);
    void RandomMessage1Click();
    void LoadRandom1Click();
    void SaveRandom1Click();
    // The day view's text as lines separated by CR LF.
    QString dayViewText() const;
    void setDayViewText(const QString& text);

    // Voice messages.
    void playerNotify();
    void goStopClick();
    void AutoMessage1Click();

    // Events editor.
    void InsertMessage1Click();
    void RecordMessage1Click();
    void AppendEvents1Click();
    void Replace1Click();
    void ReplaceDialog1Replace();
    void ReplaceChar1Click();

    // Colours and fonts.
    void goOnceClick();
    void goYearClick();
    void goMonthClick();
    void goWeekClick();
    void goBiClick();
    void BackcolorCalendar1Click();
    void Month1Click();
    void NoMonth1Click();
    void Today1Click();
    void WeekDay1Click();
    void Backcolor1Click();
    void Font1Click();
    // Runs the colour dialog for one calendar colour; false when cancelled.
    bool pickCalendarColor(TColor& variable, bool borders);

    // Month pictures and panel switches.
    void Image2Click();
    void Display1Click();
    void Legend1Click();

    // Navigation.
    void goNowClick();
    void goPrevYearClick();
    void goPrevMonthClick();
    void goNextMonthClick();
    void goNextYearClick();
    // `key` is the typed character; Enter is replaced by the null character.
    void ydateKeyPress(QChar& key);
    void CalMouseUp();

    const Locale& locale() const { return services_.locale; }
    const Clock& clock() const { return *services_.clock; }
    FileSystem& files() const { return *services_.files; }

    void buildToolBar();
    void buildMenus();
    void buildPanels();
    void connectHandlers();
    void connectSettingsHandlers();
    void connectVoiceHandlers();
    void connectEditorHandlers();
    void connectAppearanceHandlers();
    // Connects a menu item or button to a handler run inside the guard.
    void onTriggered(QAction* action, void (TKalveroF::*handler)());
    void onClicked(QAbstractButton* button, void (TKalveroF::*handler)());
    // A design value (laid out at 120 pixels per inch) in screen pixels.
    int dpx(int designValue) const;
    void placeHeaderControls();
    void setLegendColor(QToolButton* button, TColor color);
    void showPictureFile(const QString& path);
    void showMonthCells();
    void stepMonth(MonthStep step);
    void startEditorFill();
    // The scan over the events text, lines ended by CR, LF or CR LF.
    void scanEventsText(QStringView text);
    // Makes the real service for each one the caller left null.
    void supplyDefaultServices();

    WindowServices services_;
    // The services the window made itself (the player is the voice's own).
    struct OwnServices;
    std::unique_ptr<OwnServices> ownServices_;
    qreal designScale_ = 1.0;
    bool painted_ = false; // the window has been painted once
};

template <class F> bool TKalveroF::guarded(F&& action) {
    try {
        action();
        return true;
    } catch (const Exception& e) {
        services_.dialogs->showError(e.message());
    } catch (const std::exception& e) {
        services_.dialogs->showError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        services_.dialogs->showError(QStringLiteral("Unexpected error"));
    }
    return false;
}

} // namespace kalvero
