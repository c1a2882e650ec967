// Benchmark, not a test: the time to write the two-page inspection report of a six-path
// meter from a log of an hour (3,600 samples of every slot), beside a plain libharu program
// that writes a comparable document: the same two embedded fonts, the same three pictures
// and every line, rectangle, circle, text and picture our report draws, at the same
// rounded coordinates, joined into paths as ours are. Rounds alternate; the figures are
// medians. Goals: at most 1.2 times the plain program, and 50 ms.
#include "core/app/AppCore.h"
#include "core/inspection/InspectionSettings.h"
#include "core/inspection/gas/SpeedOfSound.h"
#include "core/inspection/report/PdfInspectionReport.h"
#include "core/inspection/report/ReportColours.h"
#include "core/inspection/report/ReportLayout.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/usm/Usm.h"
#include "core/pdf/PdfFontFile.h"
#include "core/platform/RuntimeLocale.h"
#include "core/tables/LogBenchFill.h"
#include "core/tables/log/LogData.h"
#include "core/ui/images/Png.h"
#include "core/ui/images/PngIds.h"
#include "core/util/Resource.h"
#include "support/SideBySide.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <hpdf.h>
#include <memory>
#include <vector>

namespace {

// Before any timing, main loads the catalogue, builds the log and settings, and writes the report
// once with an observer that collects each primitive into an sPeerInput. PeerWrite later replays
// exactly that list through libharu, so the capture has to come first and the two documents hold
// the same drawing. The timed rounds then write the report without the observer, and each side
// also notes the processor time it used. What both sides share, such as the calculation, the UTF-8
// texts and the flattened pictures, is prepared outside the timed part.
constexpr int SAMPLES = 3600;
constexpr int ROUNDS = 21;
constexpr int CATALOGUE_VERSION = 150;
constexpr double RATIO_GOAL = 1.2;
constexpr double TARGET_MS = 50;
constexpr unsigned REPORT_PICTURE_ID = 214;
// The primitives are in millimetres and PDF counts 72 points to the inch of 25.4 mm.
constexpr double POINTS_PER_MM = 72 / 25.4;
// A4 in whole points. The height also turns the y axis over: the primitives count y down from the
// top, PDF up from the bottom, so each y is subtracted from it.
constexpr double PAGE_WIDTH = 595, PAGE_HEIGHT = 842;

// What the plain program is given: the report's primitives page by page, with each text in
// UTF-8, the font files and the pictures as it would have them at hand.
struct sPeerInput
{
    struct sItem
    {
        int page;
        sPdfPrimitive primitive;
        // Converted while the report is captured, so that the conversion costs the timed plain
        // program nothing.
        QByteArray utf8;
    };
    std::vector<sItem> items;
    std::array<sFontFile, 2> fonts; // regular, bold
    QByteArray jpeg;
    std::array<QByteArray, 2> pictures; // the pipe's side and section, RGB rows
    std::array<QSize, 2> pictureSizes;
};

// Converts millimetres to points, rounded to hundredths: 6.2 mm is 17.5748 points and becomes
// 17.57. Positions, text sizes and radii pass through it; line widths do not, as they are handed
// to libharu unchanged.
double Pt(double mm)
{
    return std::round(mm * POINTS_PER_MM * 100) / 100;
}

void SetRgb(HPDF_Page page, COLORREF colour, bool fill)
{
    // A COLORREF keeps red in its lowest byte, then green, then blue. 0x00BD84 is therefore red
    // 0x84, green 0xBD and blue 0, or about 0.52, 0.74 and 0 in libharu's range of 0 to 1.
    const double r = (colour & 0xFF) / 255.0, g = ((colour >> 8) & 0xFF) / 255.0, b = ((colour >> 16) & 0xFF) / 255.0;
    if (fill)
        HPDF_Page_SetRGBFill(page, r, g, b);
    else
        HPDF_Page_SetRGBStroke(page, r, g, b);
}

// The plain program: one document, its fonts and pictures, the pages drawn, saved.
void PeerWrite(const sPeerInput& in, const char* path)
{
    // libharu calls this handler on an error, and it ends the process with 1, which is why the
    // calls below do not look at their results. The lambda must capture nothing, because libharu
    // takes a plain function pointer.
    HPDF_Doc doc = HPDF_New([](HPDF_STATUS error, HPDF_STATUS detail, void*) {
        std::fprintf(stderr, "libharu error %04X (%u)\n", static_cast<unsigned>(error), static_cast<unsigned>(detail));
        std::exit(1);
    }, nullptr);
    HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
    // Has to come before the fonts are fetched: HPDF_GetFont knows the encoding name "UTF-8" only
    // once the UTF encodings are registered.
    HPDF_UseUTFEncodings(doc);
    HPDF_Font fonts[2];
    for (std::size_t i = 0; i < 2; ++i) {
        const sFontFile& file = in.fonts[i];
        // An index above 0 picks a face inside a TrueType collection, which needs libharu's second
        // loader. HPDF_TRUE embeds the font in the document.
        const char* name = file.index > 0 ? HPDF_LoadTTFontFromFile2(doc, file.path.constData(),
                                                                     static_cast<HPDF_UINT>(file.index), HPDF_TRUE)
                                          : HPDF_LoadTTFontFromFile(doc, file.path.constData(), HPDF_TRUE);
        fonts[i] = HPDF_GetFont(doc, name, "UTF-8");
    }
    // The order is that of the primitive's image number, which indexes this array directly: 0 is
    // the JPEG, 1 and 2 are the raw pictures.
    HPDF_Image images[3] = {
        HPDF_LoadJpegImageFromMem(doc, reinterpret_cast<const HPDF_BYTE*>(in.jpeg.constData()),
                                  static_cast<HPDF_UINT>(in.jpeg.size())),
        nullptr, nullptr};
    for (std::size_t i = 0; i < 2; ++i)
        images[i + 1] = HPDF_LoadRawImageFromMem(doc, reinterpret_cast<const HPDF_BYTE*>(in.pictures[i].constData()),
                                                 static_cast<HPDF_UINT>(in.pictureSizes[i].width()),
                                                 static_cast<HPDF_UINT>(in.pictureSizes[i].height()),
                                                 HPDF_CS_DEVICE_RGB, 8);
    HPDF_Page page = nullptr;
    int pageNumber = 0;
    bool pathOpen = false;
    // Points into in.items, which does not change while drawing. It is read only while a path is
    // open, and opening a path sets it, so it is not null there.
    const sPdfPrimitive* last = nullptr;
    HPDF_Font font = nullptr;
    double fontSize = 0;
    // Strokes the path left open by solid lines. libharu refuses colour, font and text calls while
    // a path is being built, so this must run before anything except a line that continues the
    // path.
    const auto flush = [&] {
        if (pathOpen)
            HPDF_Page_Stroke(page);
        pathOpen = false;
    };
    const HPDF_UINT16 dash[] = {2, 2};
    for (const sPeerInput::sItem& item : in.items) {
        const sPdfPrimitive& p = item.primitive;
        // The flush comes before HPDF_AddPage so that an open path is stroked on the page it
        // belongs to. A new page starts with a graphics state of its own, so the font is forgotten
        // and set again for its first text. Page numbers must not be 0, the starting value, or the
        // first page would not be added.
        if (item.page != pageNumber) {
            flush();
            page = HPDF_AddPage(doc);
            HPDF_Page_SetWidth(page, PAGE_WIDTH);
            HPDF_Page_SetHeight(page, PAGE_HEIGHT);
            pageNumber = item.page;
            font = nullptr;
        }
        const bool line = p.kind == EPdfPrimitive::Line;
        // A solid line that starts exactly where the last one ended, in the same colour and width,
        // extends the open path. Lines (10,10)-(20,10) and (20,10)-(20,15) give one move, two line
        // segments and one stroke. The last line's dashes need no check, because a dashed line
        // never leaves a path open.
        if (line && pathOpen && !p.dashed && p.colour == last->colour && p.lineWidth == last->lineWidth &&
            p.x1 == last->x2 && p.y1 == last->y2) {
            HPDF_Page_LineTo(page, Pt(p.x2), PAGE_HEIGHT - Pt(p.y2));
            last = &p;
            continue;
        }
        flush();
        if (line || (p.kind == EPdfPrimitive::Rect && !p.filled)) {
            SetRgb(page, p.colour, false);
            HPDF_Page_SetLineWidth(page, p.lineWidth);
            if (!line) {
                // PDF wants the lower left corner and the size, and the larger y in millimetres is
                // the lower edge. The size is the difference of the rounded corners, which keeps
                // both edges on the coordinates a line there would get: from y 10 to 20 mm it is
                // 56.69 - 28.35 = 28.34, while Pt(10) alone would be 28.35.
                HPDF_Page_Rectangle(page, Pt(std::min(p.x1, p.x2)), PAGE_HEIGHT - Pt(std::max(p.y1, p.y2)),
                                    std::abs(Pt(p.x2) - Pt(p.x1)), std::abs(Pt(p.y2) - Pt(p.y1)));
                HPDF_Page_Stroke(page);
                continue;
            }
            // The pattern must be set before the path begins and cleared after its stroke, since
            // solid lines set none of their own and would otherwise come out dashed.
            if (p.dashed)
                HPDF_Page_SetDash(page, dash, 2, 0);
            HPDF_Page_MoveTo(page, Pt(p.x1), PAGE_HEIGHT - Pt(p.y1));
            HPDF_Page_LineTo(page, Pt(p.x2), PAGE_HEIGHT - Pt(p.y2));
            if (p.dashed) {
                HPDF_Page_Stroke(page);
                HPDF_Page_SetDash(page, nullptr, 0, 0);
            } else {
                // Not stroked yet: the next item may continue this line, and flush strokes it if
                // not.
                pathOpen = true;
                last = &p;
            }
        } else if (p.kind == EPdfPrimitive::Rect) {
            SetRgb(page, p.colour, true);
            HPDF_Page_Rectangle(page, Pt(std::min(p.x1, p.x2)), PAGE_HEIGHT - Pt(std::max(p.y1, p.y2)),
                                std::abs(Pt(p.x2) - Pt(p.x1)), std::abs(Pt(p.y2) - Pt(p.y1)));
            HPDF_Page_Fill(page);
        } else if (p.kind == EPdfPrimitive::Circle) {
            SetRgb(page, p.colour, true);
            HPDF_Page_Circle(page, Pt(p.x1), PAGE_HEIGHT - Pt(p.y1), Pt(p.radius));
            HPDF_Page_Fill(page);
        } else if (p.kind == EPdfPrimitive::Text) {
            HPDF_Font wanted = fonts[p.bold ? 1 : 0];
            // Font and size stay in force on a page, so they are written only when one of them
            // changes.
            if (wanted != font || p.size != fontSize) {
                font = wanted;
                fontSize = p.size;
                HPDF_Page_SetFontAndSize(page, font, Pt(p.size));
            }
            SetRgb(page, p.colour, true);
            // The primitive gives the top left corner of the text, PDF places its baseline. The
            // ascent is in thousandths of the font size, so 900 at 10 points puts the baseline 9
            // points from the top.
            const double size = Pt(p.size), ascent = HPDF_Font_GetAscent(font) * size / 1000.0;
            const double a = p.angle * M_PI / 180, c = std::cos(a), s = std::sin(a);
            HPDF_Page_BeginText(page);
            // The matrix turns the text counterclockwise, and the ascent's offset turns with it.
            // With 9 points of ascent the start moves 9 points down at 0 degrees and 9 points to
            // the right at 90 degrees.
            HPDF_Page_SetTextMatrix(page, c, s, -s, c, Pt(p.x1) + ascent * s, PAGE_HEIGHT - Pt(p.y1) - ascent * c);
            HPDF_Page_ShowText(page, item.utf8.constData());
            HPDF_Page_EndText(page);
        } else if (p.kind == EPdfPrimitive::Image && p.image >= 0 && p.image < 3) {
            const double h = Pt(p.y2 - p.y1);
            // libharu places an image by its lower left corner, hence the height taken off the top
            // edge.
            HPDF_Page_DrawImage(page, images[p.image], Pt(p.x1), PAGE_HEIGHT - Pt(p.y1) - h, Pt(p.x2 - p.x1), h);
        }
    }
    flush();
    HPDF_SaveToFile(doc, path);
    HPDF_Free(doc);
}

// A picture of the program flattened onto white, as rows of RGB.
QByteArray FlatPicture(int id, QSize& size)
{
    // The smart pointer hands the loaded picture to FreePng on every way out of the function.
    const std::unique_ptr<tagPNGINFO, void (*)(tagPNGINFO*)> png(LoadPngResource(id), FreePng);
    if (!png)
        return {};
    QImage bitmap(png->width, png->height, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    {
        // The inner block ends the painter before the bitmap is read.
        QPainter painter(&bitmap);
        DrawPngImage(painter, 0, 0, png->width, png->height, png.get(), 0, 0, sPngDrawParams{});
    }
    const QImage rgb = bitmap.convertToFormat(QImage::Format_RGB888);
    QByteArray rows;
    // QImage pads its rows to multiples of four bytes, while libharu expects them packed. Only
    // width * 3 bytes are copied from each: 15 of the 16 at a width of 5.
    for (int y = 0; y < rgb.height(); ++y)
        rows.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 3);
    size = rgb.size();
    return rows;
}

} // namespace

// Returns 1 when the catalogue, the captured report or the JPEG cannot be had, 2 when a goal is
// missed and 0 otherwise. A run for which bench::Once() holds does not fail on the goals.
int main(int argc, char* argv[])
{
    bench::TakeOnce(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    CAppCore core;
    // Settings and user data go to the temporary folder, apart from those of an installed program.
    // The folder is declared before core and so outlives it.
    core.SetSettingsDir(dir.path());
    core.SetUserDataDir(dir.path());
    if (!core.GetCatalogue().Load(QV_PROGRAM_DATA, dir.path())) {
        std::fprintf(stderr, "no catalogue in %s\n", QV_PROGRAM_DATA);
        return 1;
    }
    SelectRuntimeLocale(0);
    CUSM meter(QStringLiteral("B1"), 0, 0);
    meter.SetMatrixVersion(CATALOGUE_VERSION);
    CLogData log(&meter);
    // Every slot holds a value moving around its level.
    FillBenchLog(log, SAMPLES, [](int slot, int i) { return 10.0 + slot + std::sin(i / 60.0); });
    CInspectionSettings settings(&meter);
    settings.ref_mode = REF_MODE_NONE;
    sAga10Input calculation;
    // Only a pointer to the settings' gas is kept, so settings must live as long as calculation.
    // The speed of sound is calculated once here and is not part of the timed work.
    calculation.composition = &settings.gu;
    calculation.pressure = settings.pressure;
    calculation.temperature = settings.temperature;
    CalcAga10SpeedOfSound(calculation);
    const QString path = dir.filePath(QStringLiteral("bench.pdf"));
    const QByteArray peerPath = QFile::encodeName(dir.filePath(QStringLiteral("peer.pdf")));

    const auto write = [&](const std::function<void(int, const sPdfPrimitive&)>& observer) {
        CPdfInspectionReport writer(&meter, log, nullptr, settings, calculation, {});
        // Errors go to stderr, and the hook for opening the PDF does nothing, so no viewer starts
        // in any round.
        writer.SetHooks({{}, [](const QString& e) { std::fprintf(stderr, "%s\n", qPrintable(e)); }, [](const QString&) {}});
        // The timed rounds pass an empty function and so do not pay for recording primitives.
        if (observer)
            writer.SetObserver(observer);
        return writer.Write(path);
    };
    sPeerInput peer;
    if (!write([&](int page, const sPdfPrimitive& p) { peer.items.push_back({page, p, p.text.toUtf8()}); }))
        return 1;
    peer.fonts = {FindFontFile(REPORT_FONT_FACE, false), FindFontFile(REPORT_FONT_FACE, true)};
    if (!LoadResourceData(QStringLiteral("JPEG"), REPORT_PICTURE_ID, peer.jpeg))
        return 1;
    peer.pictures = {FlatPicture(IDP_PIPE_SIDE, peer.pictureSizes[0]), FlatPicture(IDP_PIPE_SECTION, peer.pictureSizes[1])};

    // The processor's share of each round besides its wall time: what is left of the wall
    // time is waiting, mostly for the disk.
    std::vector<double> oursCpu, peerCpu;
    const auto cpuMs = [](const std::function<void()>& work, std::vector<double>& into) {
        // The process clock counts the time of all threads. A negative difference of nanoseconds
        // evens out with the seconds: from 1.9 s to 2.1 s gives 1000 - 800 = 200 ms.
        timespec before{}, after{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
        work();
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
        into.push_back((after.tv_sec - before.tv_sec) * 1e3 + (after.tv_nsec - before.tv_nsec) / 1e6);
    };
    const bench::sFigure figure = bench::SideBySide(
        ROUNDS, [&] { cpuMs([&] { write({}); }, oursCpu); },
        [&] { cpuMs([&] { PeerWrite(peer, peerPath.constData()); }, peerCpu); });
    std::printf("two-page report of %d samples: %zu primitives; %lld bytes, the plain program's %lld bytes; "
                "medians of %d rounds\n",
                SAMPLES, peer.items.size(), static_cast<long long>(QFileInfo(path).size()),
                static_cast<long long>(QFileInfo(QFile::decodeName(peerPath)).size()), bench::Setting(ROUNDS, 1));
    bench::PrintHeader("libharu ms");
    bench::Print("report beside a plain libharu program", figure, RATIO_GOAL);
    bench::Print("report", figure, TARGET_MS, true);
    std::printf("processor time: report %.2f ms, plain program %.2f ms, ratio %.2f; the report also makes its file "
                "durable (fsync) before it replaces the old one, the plain program writes in place\n",
                bench::Median(oursCpu), bench::Median(peerCpu), bench::Median(oursCpu) / bench::Median(peerCpu));
    // Once, the figure says nothing of the goals.
    return (figure.ratio <= RATIO_GOAL && figure.oursMs <= TARGET_MS) || bench::Once() ? 0 : 2;
}
