#include "features/food_scanning/views/widgets/share_as_pdf/generate_food_scan_from_images.h"

#include "core/config/config.h"
#include "core/theme/fonts.h"
#include "core/util/functions/string_manipulations_and_search.h"
#include "core/util/widgets/customized_markdown.h"
#include "features/food_scanning/views/providers/food_scan_questions.h"
#include "features/food_scanning/views/widgets/share_as_pdf/pdf_unicode_map.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoro/QCoroFuture>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QScreen>
#include <QTextBlock>
#include <QTextList>
#include <QTextCursor>
#include <QTextDocument>
#include <QRegularExpression>
#include <QTextFragment>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QTextFrame>
#include <QTextTable>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace pantrova {

namespace {

// Page geometry, in points: A4 with 2 cm margins.
constexpr qreal marginMillimetres = 20;
constexpr qreal printableWidthPt = 481.8898;
constexpr qreal printableHeightPt = 728.5039;
constexpr qreal photoMaxHeightPt = 500;
constexpr qreal gapBeforePhotoPt = 30;
constexpr qreal gapBelowTitlePt = 30;
constexpr qreal iconSizePt = 20;
constexpr qreal iconGapPt = 10;
constexpr qreal titlePointSize = 16;
constexpr qreal bodyPointSize = 11;
// The photograph keeps enough pixels to look sharp at the size it is drawn (two pixels a
// point), and not many more: a 12-megapixel photo would otherwise make the report several
// times its own size and take longest of all to read.
constexpr qreal photoDotsPerInch = 144;
constexpr QRgb storeLinkBlue = 0xFF2196F3;

// Text is laid out in the units fonts are measured in when no device is given (logical
// pixels), then scaled onto the PDF page; so a point is a point on paper. The screen says
// how many make an inch, and it belongs to the GUI thread: a report made on a worker is
// handed the figure read by the thread that asked for it.
qreal screenUnitsPerInch() {
  if (const QScreen *screen = QGuiApplication::primaryScreen())
    return screen->logicalDotsPerInchY();
  return 96;
}

thread_local qreal reportUnitsPerInch = 0;

// Sets the units for the report made on this thread while it lives.
class UnitsPerInchScope {
public:
  explicit UnitsPerInchScope(qreal units) : m_previous(reportUnitsPerInch) { reportUnitsPerInch = units; }
  ~UnitsPerInchScope() { reportUnitsPerInch = m_previous; }
  UnitsPerInchScope(const UnitsPerInchScope &) = delete;
  UnitsPerInchScope &operator=(const UnitsPerInchScope &) = delete;

private:
  qreal m_previous;
};

qreal unitsPerInch() {
  Q_ASSERT(reportUnitsPerInch > 0);
  return reportUnitsPerInch;
}

qreal points(qreal pt) { return pt * unitsPerInch() / 72; }

// The face the report's text is set in, with our Arabic face for what it lacks.
QFont textFont(qreal pointSize, bool bold = false) {
  const QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  QFont font(family);
  font.setFamilies({family, Fonts::reportArabicFamily()});
  font.setPointSizeF(pointSize);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  // A ligature ("fi") is one glyph that reads back as one ligature character, and a search
  // for the word could miss it. Scripts that need shaping (Arabic) are shaped all the same.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

MarkdownStyle reportStyle(bool rtl) {
  MarkdownStyle style;
  style.body = textFont(bodyPointSize);
  // The page is white whatever the app's theme, so the text is always dark.
  style.text = QColor(0xFF1B1B1F);
  const qreal headingSizes[] = {18, 16, 14, 12.5, 12, 11};
  for (int level = 0; level < 6; ++level)
    style.headings[std::size_t(level)] = textFont(headingSizes[level], true);
  QFont code = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  code.setFamilies({code.family(), Fonts::reportArabicFamily()});
  code.setPointSizeF(9.5);
  code.setFixedPitch(true);
  style.code = code;
  style.codeText = QColor(0xFF1B1B1F);
  style.codeBackground = QColor(0xFFF1F1F4);
  style.link = QColor::fromRgba(storeLinkBlue);
  style.line = QColor(0xFFC4C6D0);
  style.quoteBackground = QColor(0xFFF4F4F7);
  style.rtl = rtl;
  return style;
}

// A section's icon, drawn from the icon font's glyph as a shape: the ligature's letters
// never reach the page, so the icon is not read out as a word by text extraction either.
QPainterPath iconShape(const QString &name, qreal size) {
  QFont font(Fonts::iconFamily());
  font.setPixelSize(100);
  QTextLayout layout(name, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  QPainterPath path;
  // One glyph in the icon face is the icon; anything else means the font or the icon is
  // missing, and the letters would be drawn instead.
  if (runs.size() != 1 || runs.first().glyphIndexes().size() != 1 ||
      runs.first().rawFont().familyName() != Fonts::iconFamily())
    return path;
  const QGlyphRun &run = runs.first();
  path = run.rawFont().pathForGlyph(run.glyphIndexes().first());
  if (path.isEmpty())
    return path;
  // The glyph's em square (100 units) becomes the icon's box, centred on the glyph.
  const QRectF bounds = path.boundingRect();
  QTransform transform;
  transform.translate(size / 2, size / 2);
  transform.scale(size / 100, size / 100);
  transform.translate(-bounds.center().x(), -bounds.center().y());
  return transform.map(path);
}

constexpr int iconObjectType = QTextFormat::UserObject + 1;
constexpr int iconNameProperty = QTextFormat::UserProperty + 1;
constexpr int iconRtlProperty = QTextFormat::UserProperty + 2;

// Draws the section icon inside the title line, so the line's own layout (centring,
// direction) places it; the gap to the title is part of the object, on the title's side.
class SectionIcon : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

public:
  using QObject::QObject;

  QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &) override {
    return {points(iconSizePt + iconGapPt), points(iconSizePt)};
  }

  void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int, const QTextFormat &format) override {
    const qreal size = points(iconSizePt);
    const bool rtl = format.boolProperty(iconRtlProperty);
    const QPointF origin(rtl ? rect.right() - size : rect.left(), rect.top() + (rect.height() - size) / 2);
    QPainterPath shape = iconShape(format.stringProperty(iconNameProperty), size);
    if (shape.isEmpty()) {
      // Without the icon font a plain mark keeps the line's shape.
      shape.addEllipse(QRectF(size * 0.3, size * 0.3, size * 0.4, size * 0.4));
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(origin);
    painter->fillPath(shape, Qt::black);
    painter->restore();
  }
};

// ---- Arabic as presentation forms ------------------------------------------------------
//
// Our Arabic face builds many letters from a shared skeleton and separate dots. A PDF maps
// each drawn glyph back to one character, so a skeleton comes out of text extraction and
// search as the dotless letter (ش as س) and the dots not at all. Each letter's contextual
// form as its own character (U+FB50..U+FEFC) is drawn from one glyph of its own, which
// reads back as that form; extraction and search fold the forms to the plain letters.

struct ArabicForms {
  char16_t letter;
  char16_t isolated; // then final, initial, medial where the letter has them
  bool dual;         // joins on both sides; else only to the letter before it
};

constexpr ArabicForms arabicForms[] = {
    {0x0622, 0xFE81, false}, {0x0623, 0xFE83, false}, {0x0624, 0xFE85, false}, {0x0625, 0xFE87, false},
    {0x0626, 0xFE89, true},  {0x0627, 0xFE8D, false}, {0x0628, 0xFE8F, true},  {0x0629, 0xFE93, false},
    {0x062A, 0xFE95, true},  {0x062B, 0xFE99, true},  {0x062C, 0xFE9D, true},  {0x062D, 0xFEA1, true},
    {0x062E, 0xFEA5, true},  {0x062F, 0xFEA9, false}, {0x0630, 0xFEAB, false}, {0x0631, 0xFEAD, false},
    {0x0632, 0xFEAF, false}, {0x0633, 0xFEB1, true},  {0x0634, 0xFEB5, true},  {0x0635, 0xFEB9, true},
    {0x0636, 0xFEBD, true},  {0x0637, 0xFEC1, true},  {0x0638, 0xFEC5, true},  {0x0639, 0xFEC9, true},
    {0x063A, 0xFECD, true},  {0x0641, 0xFED1, true},  {0x0642, 0xFED5, true},  {0x0643, 0xFED9, true},
    {0x0644, 0xFEDD, true},  {0x0645, 0xFEE1, true},  {0x0646, 0xFEE5, true},  {0x0647, 0xFEE9, true},
    {0x0648, 0xFEED, false}, {0x0649, 0xFEEF, false}, {0x064A, 0xFEF1, true},  {0x067E, 0xFB56, true},
    {0x0686, 0xFB7A, true},  {0x0698, 0xFB8A, false}, {0x06A9, 0xFB8E, true},  {0x06AF, 0xFB92, true},
    {0x06CC, 0xFBFC, true},
};

const ArabicForms *formsOf(char16_t c) {
  for (const ArabicForms &forms : arabicForms)
    if (forms.letter == c)
      return &forms;
  return nullptr;
}

// Marks sit on a letter without breaking its joins.
bool isTransparent(char16_t c) {
  return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
         (c >= 0x06D6 && c <= 0x06ED);
}

// Lam followed by one of these becomes one ligature (isolated, then final form).
char16_t lamAlefLigature(char16_t alef) {
  switch (alef) {
  case 0x0622: return 0xFEF5;
  case 0x0623: return 0xFEF7;
  case 0x0625: return 0xFEF9;
  case 0x0627: return 0xFEFB;
  default: return 0;
  }
}

// Each character of `text` as its replacement: one character, or none for an alef taken
// into a lam-alef ligature. Characters that are no Arabic letter stay as they are.
QStringList arabicPresentationForms(const QString &text) {
  const qsizetype n = text.size();
  // The neighbours that count for joining: the nearest non-mark character on each side.
  const auto neighbour = [&](qsizetype i, int step) -> char16_t {
    for (i += step; i >= 0 && i < n; i += step)
      if (!isTransparent(text.at(i).unicode()))
        return text.at(i).unicode();
    return 0;
  };
  const auto joinsForward = [](char16_t c) { // can join to the letter after it
    if (c == 0x0640 || c == 0x200D)
      return true;
    const ArabicForms *forms = formsOf(c);
    return forms && forms->dual;
  };
  const auto joinsBackward = [](char16_t c) { // can join to the letter before it
    return c == 0x0640 || c == 0x200D || formsOf(c) != nullptr;
  };
  QStringList out;
  out.reserve(n);
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text.at(i).unicode();
    const ArabicForms *forms = formsOf(c);
    if (!forms) {
      out << QString(QChar(c));
      continue;
    }
    const bool fromBefore = joinsForward(neighbour(i, -1));
    if (c == 0x0644) {
      // The alef after a lam (marks between them allowed) makes the ligature.
      qsizetype j = i + 1;
      while (j < n && isTransparent(text.at(j).unicode()))
        ++j;
      if (j < n) {
        if (const char16_t ligature = lamAlefLigature(text.at(j).unicode())) {
          out << QString(QChar(char16_t(ligature + (fromBefore ? 1 : 0))));
          for (qsizetype k = i + 1; k < j; ++k)
            out << QString(text.at(k));
          out << QString();
          i = j;
          continue;
        }
      }
    }
    const bool toAfter = forms->dual && joinsBackward(neighbour(i, +1));
    int form = 0; // isolated
    if (fromBefore && toAfter)
      form = 3; // medial
    else if (fromBefore)
      form = 1; // final
    else if (toAfter)
      form = 2; // initial
    out << QString(QChar(char16_t(forms->isolated + form)));
  }
  return out;
}

QString withArabicPresentationForms(const QString &text) { return arabicPresentationForms(text).join(QString()); }

// The same for every paragraph of a document, keeping each run's format. Joins are taken
// over the whole paragraph, so a word in two formats (part of it bold) still joins up.
void useArabicPresentationForms(QTextDocument &document) {
  static const QRegularExpression arabic(QStringLiteral("[\\x{0600}-\\x{06FF}]"));
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    if (!text.contains(arabic))
      continue;
    const QStringList forms = arabicPresentationForms(text);
    struct Run {
      int position;
      int length;
      QTextCharFormat format;
      QString text;
    };
    QList<Run> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (const QTextFragment fragment = it.fragment(); fragment.isValid())
        runs.append({fragment.position(), fragment.length(), fragment.charFormat(), fragment.text()});
    // From the last run back, so the positions of the runs before stay valid.
    for (auto it = runs.crbegin(); it != runs.crend(); ++it) {
      const int start = it->position - block.position();
      QString replacement;
      for (int k = start; k < start + it->length; ++k)
        replacement += forms.at(k);
      if (replacement == it->text)
        continue;
      QTextCursor cursor(&document);
      cursor.setPosition(it->position);
      cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
      cursor.insertText(replacement, it->format);
    }
  }
}

// One section: its title line (icon, title), then the answer in the answer's own direction.
// The title line reads in the title's direction.
void buildSectionDocument(QTextDocument &document, const FoodScanReportSection &section) {
  const bool answerRtl = getDirectionalityOf(section.markdown) == TextDirection::rtl;
  buildMarkdownDocument(document, section.markdown, reportStyle(answerRtl));
  useArabicPresentationForms(document);
  document.setUseDesignMetrics(true);

  const bool titleRtl = getDirectionalityOf(section.title) == TextDirection::rtl;
  QTextCursor cursor(&document);
  cursor.movePosition(QTextCursor::Start);
  cursor.insertBlock(cursor.blockFormat(), cursor.blockCharFormat());
  cursor.movePosition(QTextCursor::Start);
  QTextBlockFormat titleBlock;
  titleBlock.setAlignment(Qt::AlignHCenter);
  titleBlock.setLayoutDirection(titleRtl ? Qt::RightToLeft : Qt::LeftToRight);
  titleBlock.setBottomMargin(points(gapBelowTitlePt));
  cursor.setBlockFormat(titleBlock);
  QTextCharFormat title;
  title.setFont(textFont(titlePointSize, true));
  title.setForeground(QColor(0xFF000000));
  cursor.setBlockCharFormat(title);
  QTextCharFormat icon = title;
  icon.setObjectType(iconObjectType);
  icon.setProperty(iconNameProperty, section.icon);
  icon.setProperty(iconRtlProperty, titleRtl);
  icon.setVerticalAlignment(QTextCharFormat::AlignMiddle);
  cursor.insertText(QString(QChar::ObjectReplacementCharacter), icon);
  cursor.insertText(withArabicPresentationForms(section.title), title);
}

// The first page's title block: the line naming the app and the store link, centred.
void buildTitleDocument(QTextDocument &document, const QString &storeUrl, const QStringList &verdictLines) {
  document.setUseDesignMetrics(true);
  document.setDocumentMargin(0);
  QTextCursor cursor(&document);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  centred.setLayoutDirection(Qt::LeftToRight);
  centred.setBottomMargin(points(10));
  cursor.setBlockFormat(centred);
  QTextCharFormat plain;
  plain.setFont(textFont(14));
  plain.setForeground(QColor(0xFF000000));
  QTextCharFormat bold = plain;
  bold.setFontWeight(QFont::Bold);
  cursor.insertText(QStringLiteral("This Food Report is From"), plain);
  cursor.insertText(QStringLiteral(" AI Pantrova "), bold);
  cursor.insertText(QStringLiteral("App"), plain);

  // The diet verdict, a line per reason, each in its own direction.
  for (const QString &line : verdictLines) {
    QTextBlockFormat verdictBlock = centred;
    verdictBlock.setLayoutDirection(line.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    cursor.insertBlock(verdictBlock);
    cursor.insertText(withArabicPresentationForms(line), bold);
  }

  // Set through the character format, not HTML: the address reaches the PDF exactly.
  cursor.insertBlock(centred);
  QTextCharFormat link = plain;
  link.setFont(textFont(12));
  link.setAnchor(true);
  link.setAnchorHref(storeUrl);
  link.setForeground(QColor::fromRgba(storeLinkBlue));
  link.setFontUnderline(true);
  link.setUnderlineColor(QColor::fromRgba(storeLinkBlue));
  cursor.insertText(QStringLiteral("Download the app from the Play Store"), link);
}

void drawDocumentPage(QPainter &painter, QTextDocument &document, int page, const QSizeF &pageSize) {
  painter.save();
  const QRectF area(0, page * pageSize.height(), pageSize.width(), pageSize.height());
  painter.translate(0, -area.top());
  painter.setClipRect(area);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = area;
  context.palette.setColor(QPalette::Text, Qt::black);
  document.documentLayout()->draw(&painter, context);
  painter.restore();
}

QSizeF fitted(const QSizeF &size, const QSizeF &box) {
  if (size.isEmpty())
    return {};
  return size.scaled(box, Qt::KeepAspectRatio);
}

} // namespace

QList<FoodScanReportSection> foodScanReportSections(const QuestionsResults &results, const QString &overview) {
  QList<FoodScanReportSection> sections;
  const FoodScanQuestion &first = foodScanOverview();
  sections.append({foodScanTitle(first), QString::fromLatin1(first.icon), overview});
  for (int index = 0; index < foodScanQuestionCount && index < results.size(); ++index) {
    const std::optional<QString> &answer = results.at(index);
    if (!answer)
      continue;
    const FoodScanQuestion &question = foodScanQuestions().at(std::size_t(index));
    sections.append({foodScanTitle(question), QString::fromLatin1(question.icon), *answer});
  }
  return sections;
}

QImage loadFoodScanReportPhoto(const QString &imagePath) {
  if (!QFileInfo(imagePath).isFile())
    throw FoodScanReportError("the photograph " + imagePath.toStdString() + " does not exist");
  QImageReader reader(imagePath);
  reader.setAutoTransform(true);
  QSize size = reader.size();
  const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
  if (size.isValid()) {
    QSizeF upright = turned ? size.transposed() : size;
    const QSizeF printed = fitted(upright, QSizeF(printableWidthPt, photoMaxHeightPt));
    const QSizeF wanted = printed * (photoDotsPerInch / 72);
    if (upright.width() > wanted.width() * 1.05) {
      QSize target = upright.scaled(wanted, Qt::KeepAspectRatio).toSize();
      // A JPEG decodes fastest at a half, a quarter or an eighth of its size, with no
      // resampling after: the smallest of those that is still large enough.
      if (reader.format() == "jpeg") {
        int divisor = 1;
        while (divisor < 8 && upright.width() / (divisor * 2) >= wanted.width() &&
               upright.height() / (divisor * 2) >= wanted.height())
          divisor *= 2;
        if (divisor > 1)
          target = QSize(int(std::ceil(upright.width() / qreal(divisor))), int(std::ceil(upright.height() / qreal(divisor))));
      }
      // The reader scales before it turns the picture upright.
      reader.setScaledSize(turned ? target.transposed() : target);
    }
  }
  QImage image = reader.read();
  if (image.isNull())
    throw FoodScanReportError("the photograph " + imagePath.toStdString() +
                              " cannot be read: " + reader.errorString().toStdString());
  // Without transparency the PDF keeps the picture as a JPEG, with it as a lossless bitmap
  // with a mask: a photo has none to keep.
  if (!image.hasAlphaChannel() || image.format() == QImage::Format_RGB32)
    image = image.convertToFormat(QImage::Format_RGB32);
  return image;
}

namespace {

// The width the lines of `block` get: the page less the frames' and the block's margins.
// None (0) inside a table, whose columns are sized from their content.
qreal lineWidth(const QTextBlock &block, qreal pageWidth) {
  qreal width = pageWidth;
  for (QTextFrame *frame = QTextCursor(block).currentFrame(); frame && frame->parentFrame();
       frame = frame->parentFrame()) {
    if (qobject_cast<QTextTable *>(frame))
      return 0;
    const QTextFrameFormat format = frame->frameFormat();
    width -= format.leftMargin() + format.rightMargin() + 2 * (format.border() + format.padding());
  }
  const QTextBlockFormat format = block.blockFormat();
  qreal indent = format.indent();
  if (const QTextList *list = block.textList())
    indent += list->format().indent();
  return width - format.leftMargin() - format.rightMargin() - format.textIndent() -
         indent * block.document()->indentWidth();
}

// A run with no break opportunity longer than longestUnbrokenRun (a word of 100 KB took
// half a second, one of 5 MB minutes) is cut beforehand where Qt would cut it (as many
// characters as fit the line, measured as the document measures them) by line separators,
// which draw nothing: the page looks the same and the text reads back with the line breaks
// it had anyway.
void cutLongRuns(QTextDocument &document, qreal pageWidth) {
  QTextOption anywhere = document.defaultTextOption();
  anywhere.setWrapMode(QTextOption::WrapAnywhere);
  std::vector<int> cuts; // document positions, ascending
  for (const LongRun &run : longUnbrokenRuns(document)) {
    const QTextBlock &block = run.block;
    const qreal width = lineWidth(block, pageWidth);
    if (width <= 0)
      continue;
    QList<QTextLayout::FormatRange> formats;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const qsizetype from = std::max<qsizetype>(fragment.position() - block.position(), run.start);
      const qsizetype to = std::min<qsizetype>(fragment.position() - block.position() + fragment.length(), run.end);
      if (fragment.isValid() && from < to)
        formats.append({int(from - run.start), int(to - from), fragment.charFormat()});
    }
    QTextLayout layout(block.text().mid(run.start, run.end - run.start), document.defaultFont());
    layout.setTextOption(anywhere);
    layout.setFormats(formats);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      if (line.textStart() > 0)
        cuts.push_back(block.position() + int(run.start) + line.textStart());
    }
    layout.endLayout();
  }
  // In one edit: outside one, each move of the cursor would lay out the long block.
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  for (auto cut = cuts.crbegin(); cut != cuts.crend(); ++cut) {
    cursor.setPosition(*cut);
    cursor.insertText(QString(QChar::LineSeparator));
  }
  cursor.endEditBlock();
}

// A boxed frame (code) whose outline the report draws itself, page by page.
struct Box {
  QTextFrame *frame;
  qreal border;
  QBrush brush;
};

// The sections laid out and cut into pages, ready to be drawn.
struct LaidOutSections {
  std::unique_ptr<SectionIcon> icons = std::make_unique<SectionIcon>();
  std::vector<std::unique_ptr<QTextDocument>> documents;
  std::vector<std::vector<Box>> boxes; // per document, top to bottom
};

// Qt outlines a frame that runs over several pages once for every page it covers, and it
// does so each time any one of those pages is drawn: a code box of a thousand pages drew a
// million outlines and made the file grow with the square of its length. The frames lose
// their outline's drawing (its width keeps its room, so nothing moves) and the report draws each
// page's part alone, as Qt would have.
std::vector<Box> takeOutlines(QTextDocument &document) {
  std::vector<Box> boxes;
  for (QTextFrame *frame : document.rootFrame()->childFrames()) {
    if (qobject_cast<QTextTable *>(frame))
      continue;
    QTextFrameFormat format = frame->frameFormat();
    if (format.border() <= 0 || format.borderStyle() != QTextFrameFormat::BorderStyle_Solid)
      continue;
    boxes.push_back({frame, format.border(), format.borderBrush()});
    format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    frame->setFrameFormat(format);
  }
  return boxes;
}

// The outlines of `boxes` on `page`: each clipped to the page the way Qt cuts a frame's
// outline at a page break (a closed box on every page, inside the frame's own margins).
void drawOutlines(QPainter &painter, QTextDocument &document, const std::vector<Box> &boxes, int page) {
  const qreal pageHeight = document.pageSize().height();
  const qreal pageTop = page * pageHeight;
  const qreal pageBottom = pageTop + pageHeight;
  // Boxes lie top to bottom: start at the first that reaches this page.
  const auto reaches = [&](const Box &box, qreal y) { return document.documentLayout()->frameBoundingRect(box.frame).bottom() < y; };
  auto it = std::lower_bound(boxes.cbegin(), boxes.cend(), pageTop, reaches);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  for (; it != boxes.cend(); ++it) {
    const QTextFrameFormat format = it->frame->frameFormat();
    const QRectF bounds = document.documentLayout()->frameBoundingRect(it->frame);
    if (bounds.top() >= pageBottom)
      break;
    const QRectF rect(QPointF(QPointF(bounds.topLeft()).toPoint()), bounds.size());
    const qreal border = it->border;
    const qreal w = rect.width() - 2 * border - format.leftMargin() - format.rightMargin();
    const qreal h = rect.height() - 2 * border - format.topMargin() - format.bottomMargin();
    const QRectF outline(rect.left() + format.leftMargin(), rect.top() + format.topMargin(), w + border, h + border);
    // The room kept at a page break: margin, outline and padding, as Qt lays it out.
    const qreal topAfterBreak = format.topMargin() + border + format.padding();
    const qreal bottomBeforeBreak = format.bottomMargin() + border + format.padding();
    QRectF clipped = outline.toRect();
    const int topPage = int(outline.top() / pageHeight);
    const int bottomPage = int((outline.bottom() + border) / pageHeight);
    if (page < topPage || page > bottomPage)
      continue;
    if (topPage != bottomPage) {
      clipped.setTop(std::max(clipped.top(), pageTop + topAfterBreak - border));
      clipped.setBottom(std::min(clipped.bottom(), pageBottom - bottomBeforeBreak));
      if (clipped.bottom() <= clipped.top())
        continue;
    }
    painter.setBrush(it->brush);
    painter.drawRect(QRectF(clipped.left(), clipped.top(), border, clipped.height() + border));
    painter.drawRect(QRectF(clipped.left() + border, clipped.top(), clipped.width(), border));
    painter.drawRect(QRectF(clipped.right(), clipped.top() + border, border, clipped.height() - border));
    painter.drawRect(QRectF(clipped.left() + border, clipped.bottom(), clipped.width(), border));
  }
  painter.restore();
}

LaidOutSections layOutSections(const QList<FoodScanReportSection> &sections) {
  Fonts::loadLatin();
  Fonts::loadReport();
  LaidOutSections laidOut;
  const QSizeF page(points(printableWidthPt), points(printableHeightPt));
  for (const FoodScanReportSection &section : sections) {
    auto document = std::make_unique<QTextDocument>();
    buildSectionDocument(*document, section);
    cutLongRuns(*document, page.width());
    // Before the layout exists: a frame restyled under a finished layout loses what
    // follows it from the drawing.
    laidOut.boxes.push_back(takeOutlines(*document));
    // The layout is made only now, at the page's size: one made earlier would lay the
    // text out again after every step of building it, and made before the page size is
    // set, at the document's own width first.
    document->setPageSize(page);
    document->documentLayout()->registerHandler(iconObjectType, laidOut.icons.get());
    document->pageCount();
    // A block's shaped text is dropped after each drawing and made again for the next:
    // one paragraph over many pages (a long word) was shaped whole for every page.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
      if (block.length() > longestUnbrokenRun)
        block.layout()->setCacheEnabled(true);
    laidOut.documents.push_back(std::move(document));
  }
  return laidOut;
}

// Only shaped Arabic needs its extracted text mended, and mending rewrites the whole file.
bool containsArabic(const LaidOutSections &sections) {
  for (const auto &document : sections.documents) {
    const QString text = document->toPlainText();
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.script() == QChar::Script_Arabic; }))
      return true;
  }
  return false;
}

QByteArray drawReport(const QImage &photo, const LaidOutSections &sections, const QString &storeUrl,
                      const QStringList &verdictLines) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setTitle(QString::fromLatin1(foodScanReportTitle));
  writer.setCreator(QStringLiteral("AI Pantrova"));
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(marginMillimetres, marginMillimetres, marginMillimetres, marginMillimetres),
                                   QPageLayout::Millimeter));

  QPainter painter(&writer);
  const qreal scale = writer.logicalDpiY() / unitsPerInch();
  painter.scale(scale, scale);
  const QSizeF page(points(printableWidthPt), points(printableHeightPt));

  // First page: the title block, a divider, then the photograph.
  QTextDocument title;
  buildTitleDocument(title, storeUrl, verdictLines);
  title.setTextWidth(page.width());
  drawDocumentPage(painter, title, 0, QSizeF(page.width(), title.size().height()));
  qreal y = title.size().height() + points(4);
  painter.setPen(QPen(QColor(0xFFBDBDBD), points(0.75)));
  painter.drawLine(QPointF(0, y), QPointF(page.width(), y));
  y += points(gapBeforePhotoPt);
  const QSizeF photoSize = fitted(photo.size(), QSizeF(page.width(), points(photoMaxHeightPt)));
  if (!photoSize.isEmpty()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF((page.width() - photoSize.width()) / 2, y), photoSize), photo);
  }

  // Each section from a new page, over as many pages as it takes.
  for (std::size_t section = 0; section < sections.documents.size(); ++section) {
    QTextDocument &document = *sections.documents[section];
    const int pages = std::max(1, document.pageCount());
    for (int index = 0; index < pages; ++index) {
      writer.newPage();
      drawDocumentPage(painter, document, index, page);
      painter.save();
      painter.translate(0, -index * page.height());
      drawOutlines(painter, document, sections.boxes[section], index);
      painter.restore();
    }
  }
  painter.end();
  const QString verdictText = verdictLines.join(QString());
  const bool arabicVerdict = std::any_of(verdictText.cbegin(), verdictText.cend(),
                                         [](QChar c) { return c.script() == QChar::Script_Arabic; });
  return containsArabic(sections) || arabicVerdict ? pdfWithOrdinaryArabicLetters(bytes) : bytes;
}

std::atomic<QThread *> renderThread{nullptr};

} // namespace

QThread *foodScanReportLastRenderThread() { return renderThread.load(); }

QByteArray renderFoodScanReportPdf(const QImage &photo, const QList<FoodScanReportSection> &sections,
                                   const QString &storeUrl, const QStringList &verdictLines) {
  renderThread.store(QThread::currentThread());
  const UnitsPerInchScope scope(screenUnitsPerInch());
  return drawReport(photo, layOutSections(sections), storeUrl, verdictLines);
}

QCoro::Task<QByteArray> generateFoodScanReportPdfAfterConvertingResultsToImages(QString imagePath,
                                                                                QuestionsResults results,
                                                                                QString overview,
                                                                                QStringList verdictLines) {
  // The titles are taken now, in the language the user sees when asking for the report;
  // the settings and the screen are read here too, on the thread they belong to.
  const QList<FoodScanReportSection> sections = foodScanReportSections(results, overview);
  const QString storeUrl = Config::storeUrl();
  const qreal units = screenUnitsPerInch();
  // An exception cannot cross from a worker as it is (QtConcurrent carries only its own
  // kind), so its text comes back instead.
  struct Loaded {
    QImage image;
    QString error;
  };
  struct Made {
    QByteArray pdf;
    QString error;
  };
  // The futures are named: g++ 12 destroys a lambda's captures twice when the lambda is a
  // temporary inside the co_await expression.
  QFuture<Loaded> loading = QtConcurrent::run([imagePath]() -> Loaded {
    try {
      return {loadFoodScanReportPhoto(imagePath), {}};
    } catch (const FoodScanReportError &error) {
      return {{}, QString::fromStdString(error.what())};
    }
  });
  // Laying out and drawing take a frame or many: they run on one worker, which makes,
  // uses and deletes the documents and the writer, while another reads the photograph.
  // The interface thread only waits.
  QFuture<Made> making = QtConcurrent::run([loading, sections, storeUrl, units, verdictLines]() -> Made {
    renderThread.store(QThread::currentThread());
    const UnitsPerInchScope scope(units);
    const LaidOutSections laidOut = layOutSections(sections);
    const Loaded photo = loading.result();
    if (!photo.error.isEmpty())
      return {{}, photo.error};
    return {drawReport(photo.image, laidOut, storeUrl, verdictLines), {}};
  });
  const Made made = co_await making;
  if (!made.error.isEmpty())
    throw FoodScanReportError(made.error.toStdString());
  co_return made.pdf;
}

} // namespace pantrova

#include "generate_food_scan_from_images.moc"
