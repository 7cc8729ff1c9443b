/*
 * Makes the list kit and keeps track of its one current screen. createScreen retires the old
 * screen, builds a new one in the container and raises it above its siblings; lookups then search
 * only that screen. Retired screens wait for the event loop to delete them, and the kit's
 * destructor deletes those still waiting. Row labels are also parsed here into the text and pixel
 * size that the list lays out.
 */
#include "platform/listkit/ListKit.h"

#include "platform/listkit/ListKitLog.h"
#include "platform/listkit/ListScreen.h"

#include <QFont>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

Q_LOGGING_CATEGORY(lcListKit, "quavorel.listkit", QtWarningMsg)

namespace platform {

namespace {

// <font size="N">text</font>, the whole label; N quoted either way or bare.
constexpr const char* kMarkup =
    R"re(^\s*<font\s+size\s*=\s*(?:"(\d+)"|'(\d+)'|(\d+))\s*>(.*)</font>\s*$)re";

} // namespace

RowText parseSizeMarkup(const QString& label)
{
    static const QRegularExpression markup(
        QString::fromLatin1(kMarkup),
        QRegularExpression::CaseInsensitiveOption |
            QRegularExpression::DotMatchesEverythingOption);

    const QRegularExpressionMatch match = markup.match(label);
    if (!match.hasMatch())
        return {label, kDefaultRowPixelSize};

    // One group per quoting style; just the one that matched holds digits.
    QString digits = match.captured(1);
    if (digits.isEmpty())
        digits = match.captured(2);
    if (digits.isEmpty())
        digits = match.captured(3);
    bool ok = false;
    const int size = digits.toInt(&ok);
    if (!ok || size < kMinRowPixelSize || size > kMaxRowPixelSize) {
        qCWarning(lcListKit) << "row size" << digits << "outside" << kMinRowPixelSize << "to"
                             << kMaxRowPixelSize << "pixels, shown at the nearest";
    }
    // A number too large for int fails to convert and counts as the largest size: 4 gives 8, while
    // 100 and 99999999999 both give 64.
    const int pixelSize = ok ? std::clamp(size, kMinRowPixelSize, kMaxRowPixelSize)
                             : kMaxRowPixelSize;
    return {match.captured(4), pixelSize};
}

namespace {

class QtListKit final : public ListKit
{
public:
    explicit QtListKit(const QFont& font) : m_font(font) {}

    ~QtListKit() override
    {
        // Replaced screens still waiting for the event loop; they belong to
        // no container any more.
        for (const QPointer<ListScreen>& screen : m_retired)
            delete screen.data();
    }

    void createScreen(QGraphicsItem* container, const ListLayout& layout, int width,
                      int height) override
    {
        // Done before the new screen is built, so the old one no longer counts among the siblings
        // below and the z value does not climb with each replacement.
        retireCurrent();
        if (!container)
            qCWarning(lcListKit) << "screen" << layout.id << "built without a container";
        auto* screen = new ListScreen(layout, width, height, m_font, container);
        // Above whatever else the container holds.
        if (container) {
            // Siblings at 0 and 3 put the screen at 4; with none, or only negative ones, it goes
            // to 1.
            qreal top = 0;
            for (const QGraphicsItem* sibling : container->childItems()) {
                if (sibling != screen)
                    top = std::max(top, sibling->zValue());
            }
            screen->setZValue(top + 1);
        }
        m_current = screen;
    }

    KitView* lookupView(QStringView id) const override
    {
        KitView* view = m_current ? m_current->find(id) : nullptr;
        if (!view)
            qCWarning(lcListKit) << "no view" << id << "in the list screen built last";
        return view;
    }

    bool hasScreen() const override { return !m_current.isNull(); }

private:
    void retireCurrent()
    {
        // Forgets screens the event loop has already deleted, so the vector does not keep growing.
        m_retired.erase(std::remove_if(m_retired.begin(), m_retired.end(),
                                       [](const QPointer<ListScreen>& s) { return s.isNull(); }),
                        m_retired.end());
        if (!m_current)
            return;
        ListScreen* screen = m_current.data();
        m_current.clear();
        screen->retire();
        // Deferred: this may run inside a notice of that very screen.
        screen->deleteLater();
        m_retired.emplace_back(screen);
    }

    QFont m_font;
    // Reads null once the container has deleted the screen, so lookupView and hasScreen never
    // follow a dangling pointer.
    QPointer<ListScreen> m_current;
    std::vector<QPointer<ListScreen>> m_retired;
};

} // namespace

std::unique_ptr<ListKit> createListKit(const QFont& font)
{
    return std::make_unique<QtListKit>(font);
}

std::unique_ptr<ListKit> createListKit()
{
    // The font is copied now; a later change of the application font does not reach this kit.
    return std::make_unique<QtListKit>(QGuiApplication::font());
}

} // namespace platform
