/*
 * Turns a noun's gender, number and case into an article word with its colour, and puts both on
 * the display elements. The slot from ArticleColourSlot decides both halves, so word and colour
 * cannot disagree. The displays ask Current, which takes the live handler's colours or else the
 * defaults, and pass the result through ApplyTo. They copy the values, so a later colour change on
 * the handler shows only after the next setup call.
 */
#include "article.h"

namespace gv {

// --- ArticleHandler ----------------------------------------------------------------------------

ArticleHandler::ArticleHandler(QObject* parent) : GameObject(parent) {}

void ArticleHandler::Start()
{
    DontDestroyOnLoad();
}

QColor ArticleHandler::ColourOf(ArticleSlot slot) const
{
    switch (slot) {
    case ArticleSlot::der: return der;
    case ArticleSlot::die: return die;
    case ArticleSlot::das: return das;
    case ArticleSlot::diePlural: return diePlural;
    case ArticleSlot::den: return den;
    case ArticleSlot::dem: return dem;
    case ArticleSlot::des: return des;
    }
    // Reached only by a value cast from outside the enumerators; it matches the "der" fallback of
    // ArticleSlotWord.
    return der;
}

ArticleData ArticleHandler::GetArticleData(int genus, bool plural) const
{
    return GetArticleData(genus, plural, Casus::nominativ);
}

ArticleData ArticleHandler::GetArticleData(int genus, bool plural, Casus casus) const
{
    const ArticleSlot slot = ArticleColourSlot(genus, plural, casus);
    return ArticleData{ArticleSlotWord(slot), ColourOf(slot)};
}

// The colour follows the word, not the gender: genus 1 in the dative singular gives slot der, so
// "der" in #6D6DA1, the same as a masculine nominative.
ArticleData ArticleHandler::Lookup(int genus, bool plural, Casus casus)
{
    const ArticleSlot slot = ArticleColourSlot(genus, plural, casus);
    return ArticleData{ArticleSlotWord(slot), QColor(QLatin1String(ArticleColours::ForSlot(slot)))};
}

ArticleData ArticleHandler::Current(int genus, bool plural, Casus casus)
{
    if (const ArticleHandler* h = Instance())
        return h->GetArticleData(genus, plural, casus);
    return Lookup(genus, plural, casus);
}

// --- Displays ----------------------------------------------------------------------------------

namespace {
// Sets colour and word; true when either changed.
bool ApplyTo(ImageElement* image, TextElement* text, const ArticleData& data)
{
    // Compared before the setters run; afterwards both sides would be equal and no change would
    // ever be reported.
    const bool changed = image->Color() != data.color || text->Text() != data.article;
    image->SetColor(data.color);
    text->SetText(data.article);
    return changed;
}
} // namespace

Article::Article(QObject* parent, QString tag)
    : GameObject(parent, std::move(tag)), image_(new ImageElement(this)), text_(new TextElement(this))
{
}

void Article::Apply(const ArticleData& data)
{
    // Emitted once, after image and text are both set, so a listener reads a matching word and
    // colour.
    if (ApplyTo(image_, text_, data))
        emit articleChanged();
}

void Article::Setup(int genus, bool plural)
{
    Apply(ArticleHandler::Current(genus, plural));
}

void Article::Setup(int genus, bool plural, Casus casus)
{
    Apply(ArticleHandler::Current(genus, plural, casus));
}

ArticleConfig::ArticleConfig(QObject* parent, QString tag)
    : GameObject(parent, std::move(tag)),
      articleGO_(new GameObject(this)),
      articleImage_(new ImageElement(articleGO_)),
      articleText_(new TextElement(articleGO_))
{
}

void ArticleConfig::SetupArticle(int genus)
{
    if (ApplyTo(articleImage_, articleText_, ArticleHandler::Current(genus, false)))
        emit articleChanged();
    articleGO_->SetActive(true);
}

// Word and colour stay as they were. Setting up the same gender again therefore shows the article
// without emitting articleChanged.
void ArticleConfig::ClearArticle()
{
    articleGO_->SetActive(false);
}

ArticleConfigCasus::ArticleConfigCasus(QObject* parent, QString tag)
    : GameObject(parent, std::move(tag)), image_(new ImageElement(this)), articleText_(new TextElement(this))
{
}

ArticleConfigCasus::ArticleConfigCasus(Casus casus, bool plural, QObject* parent, QString tag)
    : ArticleConfigCasus(parent, std::move(tag))
{
    // Set directly rather than through the setters, so construction emits no change signals.
    casus_ = casus;
    plural_ = plural;
}

// Changes only the stored case; the shown word and colour stay until SetupArticle runs again. The
// same holds for SetPlural.
void ArticleConfigCasus::SetCasus(Casus casus)
{
    if (casus_ == casus)
        return;
    casus_ = casus;
    emit casusChanged();
}

void ArticleConfigCasus::SetPlural(bool plural)
{
    if (plural_ == plural)
        return;
    plural_ = plural;
    emit pluralChanged();
}

void ArticleConfigCasus::SetupArticle(int genus)
{
    if (ApplyTo(image_, articleText_, ArticleHandler::Current(genus, plural_, casus_)))
        emit articleChanged();
}

} // namespace gv
