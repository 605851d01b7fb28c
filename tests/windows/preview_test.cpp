// The preview window ("Anzeige").

#include <gtest/gtest.h>

#include <cmath>

#include "support/program_fixture.h"

namespace orvalo::program_test {
namespace {

// ------------------------------------------------------------------ preview

TEST_F(ProgramTest, AnzeigeAsksForTheZoomAndDrawsTheFirstHalfYear) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPreview);
    Run();
    ASSERT_EQ(dialogs_.alerts.size(), 1u);
    EXPECT_EQ(dialogs_.alerts[0].kind, AlertKind::Question);
    EXPECT_EQ(dialogs_.alerts[0].text, "Welche Auflösung ?");
    EXPECT_EQ(dialogs_.alerts[0].buttons, "100%|200%|300%");
    EXPECT_EQ(dialogs_.alerts[0].defaultButton, 2);
    const auto* d = dialogs_.FindDrawing(kPreview);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->caption, "Orvalo Planer 1.02");
    EXPECT_EQ(d->layout.x, 10);
    EXPECT_EQ(d->layout.y, 10);
    EXPECT_EQ(d->layout.width, 540);
    EXPECT_EQ(d->layout.height, 768 - 20);
    EXPECT_EQ(d->hMax, 640);
    EXPECT_EQ(d->vMax, 400);
    EXPECT_TRUE(d->valid);
    EXPECT_EQ(d->redraws, 1);
    EXPECT_FALSE(program().job().PrintMode);
    EXPECT_EQ(program().job().SheetSide, 1);
    EXPECT_TRUE(printed_.jobs.empty());  // nothing went to the printer
    // Only January to June: 26 Mondays.
    EXPECT_EQ(program().job().WeekCounter, 26);
    const auto texts = d->redraw.AllTexts();
    const bool hasJanuary =
        std::any_of(texts.begin(), texts.end(), [](const auto& t) { return t.text == "Januar"; });
    const bool hasJuly =
        std::any_of(texts.begin(), texts.end(), [](const auto& t) { return t.text == "Juli"; });
    EXPECT_TRUE(hasJanuary);
    EXPECT_FALSE(hasJuly);
}

TEST_F(ProgramTest, ZoomScalesFromTheSurfaceResolution) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    const double pxPerMm = 96 / 25.4;
    for (int zoom = 1; zoom <= 3; ++zoom) {
        dialogs_.alertAnswers = {zoom};
        dialogs_.Click(kMain, main_window::kPreview);
        Run();
        EXPECT_NEAR(program().job().previewHScale, pxPerMm * zoom / 15, 1e-9) << zoom;
        EXPECT_NEAR(program().job().previewVScale, pxPerMm * zoom / 15, 1e-9) << zoom;
        EXPECT_EQ(program().preview().PreviewZoom(), zoom);
    }
}

TEST_F(ProgramTest, AnzeigeTwiceKeepsOneWindowAndResetsTheScrollBars) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPreview);
    Run();
    dialogs_.ScrollDrawing(kPreview, ScrollOrientation::Vertical, ScrollAction::PageDown);
    dialogs_.ScrollDrawing(kPreview, ScrollOrientation::Horizontal, ScrollAction::ThumbPosition,
                           77);
    Run();
    EXPECT_EQ(dialogs_.DrawingScrollPos(kPreview, ScrollOrientation::Vertical), 10);
    EXPECT_EQ(dialogs_.DrawingScrollPos(kPreview, ScrollOrientation::Horizontal), 77);
    dialogs_.Click(kMain, main_window::kPreview);
    Run();
    const auto* d = dialogs_.FindDrawing(kPreview);
    EXPECT_EQ(d->timesBroughtToFront, 1);
    EXPECT_EQ(dialogs_.DrawingScrollPos(kPreview, ScrollOrientation::Vertical), 0);
    EXPECT_EQ(dialogs_.DrawingScrollPos(kPreview, ScrollOrientation::Horizontal), 0);
    EXPECT_EQ(program().job().PreviewScrollX, 0);
    EXPECT_EQ(program().job().PreviewScrollY, 0);
    EXPECT_EQ(dialogs_.alerts.size(), 2u);  // the zoom is asked again
}

TEST_F(ProgramTest, ScrollingShiftsTheWholeDrawingAndClamps) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPreview);
    Run();
    const auto first = dialogs_.FindDrawing(kPreview)->redraw.AllTexts();
    ASSERT_FALSE(first.empty());

    using A = ScrollAction;
    using O = ScrollOrientation;
    struct Step {
        O bar;
        A action;
        int thumb;
        int x, y;  // scroll positions afterwards
    };
    const Step steps[] = {
        {O::Vertical, A::PageDown, 0, 0, 10},
        {O::Vertical, A::LineDown, 0, 0, 11},
        {O::Vertical, A::ThumbPosition, 400, 0, 400},
        {O::Vertical, A::LineDown, 0, 0, 400},
        {O::Horizontal, A::ThumbPosition, 640, 640, 400},
        {O::Horizontal, A::LineDown, 0, 640, 400},
        {O::Horizontal, A::PageUp, 0, 630, 400},
        {O::Vertical, A::ThumbPosition, 0, 630, 0},
        {O::Vertical, A::LineUp, 0, 630, 0},
        {O::Horizontal, A::ThumbPosition, 0, 0, 0},
    };
    for (const Step& s : steps) {
        dialogs_.ScrollDrawing(kPreview, s.bar, s.action, s.thumb);
        Run();
        SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
        EXPECT_EQ(program().job().PreviewScrollX, s.x);
        EXPECT_EQ(program().job().PreviewScrollY, s.y);
        EXPECT_EQ(dialogs_.DrawingScrollPos(kPreview, O::Horizontal), s.x);
        EXPECT_EQ(dialogs_.DrawingScrollPos(kPreview, O::Vertical), s.y);
        const auto& texts = dialogs_.FindDrawing(kPreview)->redraw.AllTexts();
        ASSERT_EQ(texts.size(), first.size());
        // 30 device units per scroll step; the same week numbers on every redraw.
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, first[i].text);
            // Truncation toward zero may differ by one unit once a position turns negative.
            EXPECT_NEAR(texts[i].x, first[i].x - 30 * s.x, 1);
            EXPECT_NEAR(texts[i].y, first[i].y - 30 * s.y, 1);
        }
    }
}

// The wall calendar hangs across its sheet: the preview turns the drawing a quarter so it
// reads upright, the bars moving it as they point. Page Down past the first sheet's end shows
// the second, whose weeks go on from the first; Page Up above its top goes back.
TEST_F(ProgramTest, WallCalendarPreviewIsUprightAndPageDownShowsTheSecondSheet) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPreview);
    Run();
    const auto* d = dialogs_.FindDrawing(kPreview);
    const double sheetWidth = 2100 * program().job().previewHScale;  // the hung sheet's height
    EXPECT_TRUE(d->view.turned);
    EXPECT_EQ(d->view.originX, 0);
    EXPECT_EQ(d->view.originY, static_cast<int>(sheetWidth));
    // The whole sheet in view at 300 (30 units) past the window's 748 pixels.
    const int end = static_cast<int>(std::ceil((sheetWidth - d->device.heightPx) / 30));
    ASSERT_GT(end, 10);

    using A = ScrollAction;
    using O = ScrollOrientation;
    dialogs_.ScrollDrawing(kPreview, O::Horizontal, A::ThumbPosition, 5);
    dialogs_.ScrollDrawing(kPreview, O::Vertical, A::PageDown);
    Run();
    EXPECT_EQ(d->view.originX, 30 * (10 - 5));
    EXPECT_EQ(d->view.originY, static_cast<int>(sheetWidth - 30 * (10 + 5)));
    EXPECT_EQ(program().preview().Sheet(), 1);
    dialogs_.ScrollDrawing(kPreview, O::Vertical, A::ThumbPosition, end);
    dialogs_.ScrollDrawing(kPreview, O::Vertical, A::PageDown);
    Run();
    EXPECT_EQ(program().preview().Sheet(), 2);
    EXPECT_EQ(dialogs_.DrawingScrollPos(kPreview, O::Vertical), 0);
    EXPECT_TRUE(Printed(d->redraw, "Juli"));
    EXPECT_FALSE(Printed(d->redraw, "Januar"));
    EXPECT_EQ(program().job().WeekCounter, 52);  // 26 Mondays of each half of 2025

    // No third sheet: Page Down ends at the bar's end.
    dialogs_.ScrollDrawing(kPreview, O::Vertical, A::ThumbPosition, 400);
    dialogs_.ScrollDrawing(kPreview, O::Vertical, A::PageDown);
    Run();
    EXPECT_EQ(program().preview().Sheet(), 2);
    EXPECT_EQ(dialogs_.DrawingScrollPos(kPreview, O::Vertical), 400);
    dialogs_.ScrollDrawing(kPreview, O::Vertical, A::ThumbPosition, 0);
    dialogs_.ScrollDrawing(kPreview, O::Vertical, A::PageUp);
    Run();
    EXPECT_EQ(program().preview().Sheet(), 1);
    EXPECT_EQ(dialogs_.DrawingScrollPos(kPreview, O::Vertical), end);
    EXPECT_TRUE(Printed(d->redraw, "Januar"));

    // A new "Anzeige" starts on the first sheet again; a product read as drawn is not turned.
    dialogs_.Click(kMain, 353);
    dialogs_.Click(kMain, main_window::kPreview);
    Run();
    EXPECT_EQ(program().preview().Sheet(), 1);
    EXPECT_FALSE(d->view.turned);
}

// Ctrl+wheel and Ctrl++ / Ctrl+− step the zoom without asking again, keeping the part of the
// page at the top left; the question stays at "Anzeige".
TEST_F(ProgramTest, ZoomStepsWithoutAskingAndKeepsThePlace) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPreview);
    Run();
    const double scale = program().job().previewHScale;
    dialogs_.ScrollDrawing(kPreview, ScrollOrientation::Vertical, ScrollAction::ThumbPosition, 20);
    Run();
    const auto zoom = [this](int command) {
        Event e;
        e.kind = EventKind::Command;
        e.window = kPreview;
        e.controlId = command;
        dialogs_.Inject(e);
        Run();
    };
    const int redraws = dialogs_.FindDrawing(kPreview)->redraws;
    zoom(preview::kZoomIn);
    EXPECT_EQ(program().preview().PreviewZoom(), 3);
    EXPECT_NEAR(program().job().previewHScale, scale * 3 / 2, 1e-9);
    EXPECT_EQ(dialogs_.DrawingScrollPos(kPreview, ScrollOrientation::Vertical), 30);
    EXPECT_EQ(dialogs_.FindDrawing(kPreview)->redraws, redraws + 1);
    zoom(preview::kZoomIn);  // 300 % is the most
    EXPECT_EQ(program().preview().PreviewZoom(), 3);
    EXPECT_EQ(dialogs_.FindDrawing(kPreview)->redraws, redraws + 1);
    zoom(preview::kZoomOut);
    zoom(preview::kZoomOut);
    EXPECT_EQ(program().preview().PreviewZoom(), 1);
    EXPECT_NEAR(program().job().previewHScale, scale / 2, 1e-9);
    EXPECT_EQ(dialogs_.DrawingScrollPos(kPreview, ScrollOrientation::Vertical), 10);
    EXPECT_EQ(dialogs_.alerts.size(), 1u);  // only the question at opening
}

TEST_F(ProgramTest, RepaintShowsTheChangedHeading) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPreview);
    Run();
    dialogs_.Type(kMain, main_window::kHeadingField, "Neue Überschrift");
    dialogs_.Uncover(kPreview);
    Run();
    const auto& texts = dialogs_.FindDrawing(kPreview)->redraw.AllTexts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const auto& t) {
        return t.text.find("Neue Überschrift") != std::string::npos;
    }));
    EXPECT_EQ(dialogs_.FindDrawing(kPreview)->redraws, 2);
    EXPECT_EQ(dialogs_.alerts.size(), 1u);  // no new zoom question
}

// Every alert covers the preview, which then asks for a repaint; that must not start the
// next redraw, or a missing picture would be told for ever. Scrolling and uncovering redraw
// without telling it again; "Anzeige" asks anew and tells it once more.
TEST_F(ProgramTest, MissingPictureInThePreviewIsToldOncePerOpening) {
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kKindRadioBase + 4);
    dialogs_.Type(kMain, main_window::kYearField, "2027");
    dialogs_.Type(kMain, 201, "bilder/fehlt.bmp");
    const std::string missing = "bilder/fehlt.bmp konnte nicht gefunden werden!";
    struct Action {
        const char* name;
        std::function<void()> run;
        int told;
    };
    const Action actions[] = {
        {"opening", [&] { dialogs_.Click(kMain, main_window::kPreview); }, 1},
        {"scrolling",
         [&] {
             dialogs_.ScrollDrawing(kPreview, ScrollOrientation::Vertical, ScrollAction::LineDown);
         },
         0},
        {"uncovering", [&] { dialogs_.Uncover(kPreview); }, 0},
        {"opening again", [&] { dialogs_.Click(kMain, main_window::kPreview); }, 1},
    };
    int redraws = 0;
    for (const Action& a : actions) {
        SCOPED_TRACE(a.name);
        const int before = AlertsWithText(missing);
        a.run();
        // Bounded, so that a redraw loop fails instead of hanging.
        Event e;
        for (int i = 0; i < 20 && dialogs_.NextEvent(e); ++i) program().Dispatch(e);
        EXPECT_EQ(AlertsWithText(missing), before + a.told);
        EXPECT_FALSE(dialogs_.PendingEvents());
        ASSERT_TRUE(dialogs_.DrawingWindowOpen(kPreview));
        EXPECT_EQ(dialogs_.FindDrawing(kPreview)->redraws, ++redraws);
        EXPECT_TRUE(dialogs_.FindDrawing(kPreview)->valid);
    }
    // The page is drawn all the same, without its picture.
    const auto& texts = dialogs_.FindDrawing(kPreview)->redraw.AllTexts();
    EXPECT_TRUE(
        std::any_of(texts.begin(), texts.end(), [](const auto& t) { return t.text == "Januar"; }));
}

TEST_F(ProgramTest, YearThatCannotBeDrawnIsRefusedBeforeThePreview) {
    for (const char* year : {"", "abc", "0"}) {
        SCOPED_TRACE(year);
        dialogs_.Reset();
        Fixture("wall.kal", "default.kal");
        ASSERT_TRUE(Start());
        dialogs_.Type(kMain, main_window::kYearField, year);
        dialogs_.Click(kMain, main_window::kPreview);
        Run();
        ASSERT_EQ(dialogs_.alerts.size(), 1u);  // no zoom question
        EXPECT_EQ(dialogs_.alerts[0].text, kYearRefused);
        EXPECT_FALSE(dialogs_.DrawingWindowOpen(kPreview));
        // An open preview whose year is then made unusable turns white, told once.
        dialogs_.Type(kMain, main_window::kYearField, "2027");
        dialogs_.Click(kMain, main_window::kPreview);
        Run();
        dialogs_.Type(kMain, main_window::kYearField, year);
        dialogs_.Uncover(kPreview);
        Run();
        EXPECT_EQ(AlertsWithText(kYearRefused), 2);
        EXPECT_TRUE(dialogs_.FindDrawing(kPreview)->redraw.AllTexts().empty());
        EXPECT_FALSE(dialogs_.PendingEvents());
        fs::remove("default.kal");
    }
}

TEST_F(ProgramTest, CloseRequestClosesThePreview) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPreview);
    Run();
    dialogs_.RequestClose(kPreview);
    Run();
    EXPECT_FALSE(dialogs_.DrawingWindowOpen(kPreview));
    EXPECT_FALSE(program().preview().PreviewOpen());
    dialogs_.alertAnswers = {1};
    dialogs_.Click(kMain, main_window::kPreview);
    Run();
    EXPECT_TRUE(dialogs_.DrawingWindowOpen(kPreview));
    EXPECT_EQ(dialogs_.FindDrawing(kPreview)->timesBroughtToFront, 0);
}

TEST_F(ProgramTest, ExitClosesThePreview) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPreview);
    dialogs_.Click(kMain, main_window::kEnd);
    dialogs_.alertAnswers = {2, 1};
    Run();
    EXPECT_TRUE(program().Ended());
    EXPECT_FALSE(dialogs_.DrawingWindowOpen(kPreview));
    EXPECT_FALSE(dialogs_.IsOpen(kMain));
}

}  // namespace
}  // namespace orvalo::program_test
