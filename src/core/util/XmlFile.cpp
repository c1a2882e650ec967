/*
 * Loads and saves whole XML files and turns subtrees into text. Loading passes its gates in order:
 * the file is opened within its size limit, its bytes are checked for shape, libxml2 parses them,
 * and the root is copied out so that the document can be freed. Saving goes the other way,
 * serialising in memory before SaveWholeFile touches the disk. Apart from the parser's own global
 * set-up, the functions share no state.
 */
#include "core/util/Xml.h"

#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/LogCategories.h"
#include "core/util/ReadableFile.h"
#include "core/util/SaveFile.h"
#include "core/util/XmlShape.h"
#include "core/util/textids/UtilTextIds.h"

#include <QFile>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>

namespace {

// No blank text nodes between elements. Nothing is fetched from the network and
// external entities stay unresolved, whatever the document asks for; the parser's own
// error output is silenced, the last error is read from the context instead.
constexpr int kParseOptions = XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Frees the parser context on every way out of XmlLoadFile. The document is not freed with it and
// needs its own xmlFreeDoc.
struct ParserCtxtFree
{
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

QString LoadErrorText(const QString& path, int line, const QString& message)
{
    return Sprintf(LoadLangString(IDS_XML_READ_ERROR), path) + Sprintf(u"\n%s: %d\n", LoadLangString(IDS_LINE), line)
           + Sprintf(u"%s\n", message);
}

// A file that is not read; the reason goes to the caller and, when asked for, to the user.
xmlNode* Refuse(const QString& path, const QString& reason, QObject* parent, bool showErrors, QString* refusal)
{
    // Logged in every case, even when neither the user nor the caller asked for the reason.
    qCWarning(lcUtil) << "XML file refused:" << path << reason;
    if (showErrors)
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, u"%s", reason);
    // Trimmed because LoadErrorText ends its text with a newline.
    if (refusal)
        *refusal = reason.trimmed();
    return nullptr;
}

} // namespace

xmlNode* XmlLoadFile(const QString& path, const sXmlLimits& limits, QObject* parent, bool showErrors, QString* refusal,
                     sReadRefusal* unread)
{
    CReadableFile file(path);
    sReadRefusal why;
    const bool opened = OpenFileToRead(file, limits.maxBytes, &why);
    // Set before the first return, so the caller learns the kind whatever happens later.
    if (unread)
        *unread = why;
    if (why.kind == EReadRefusal::TooLarge)
        return Refuse(path, ReadRefusalMessage(path, why), parent, showErrors, refusal);
    if (!opened) {
        if (showErrors)
            ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, u"%s", LoadErrorText(path, 0, why.reason));
        // Only an unreadable file fills refusal here; after another failure to open, it keeps its
        // old content and unread alone tells the kind.
        if (refusal && why.kind == EReadRefusal::Unreadable)
            *refusal = ReadRefusalMessage(path, why);
        return nullptr;
    }
    const QByteArray data = file.data();
    const sXmlShapeProblem problem = XmlShapeProblem(data, limits.maxNodes);
    if (!problem.message.isEmpty())
        return Refuse(path, LoadErrorText(path, problem.line, problem.message), parent, showErrors, refusal);
    xmlInitParser();
    const std::unique_ptr<xmlParserCtxt, ParserCtxtFree> ctxt(xmlNewParserCtxt());
    if (!ctxt)
        return nullptr;
    // The parser reads from memory; the name serves only as the document's address, in messages
    // and as the base for relative references.
    const QByteArray url = QFile::encodeName(path);
    xmlDoc* doc = xmlCtxtReadMemory(ctxt.get(), data.constData(), static_cast<int>(data.size()), url.constData(),
                                    nullptr, kParseOptions);
    xmlNode* copy = nullptr;
    if (doc && ctxt->wellFormed && ctxt->valid) {
        // The copy lives without the document, so entity declarations go with it.
        if (xmlNode* root = xmlDocGetRootElement(doc))
            copy = xmlDocCopyNode(root, nullptr, 1);
    }
    if (doc)
        xmlFreeDoc(doc);
    if (!copy && showErrors) {
        const xmlError* error = xmlCtxtGetLastError(ctxt.get());
        const QString message = (error && error->message) ? QString::fromUtf8(error->message).trimmed() : QString();
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, u"%s", LoadErrorText(path, error ? error->line : 0, message));
    }
    return copy;
}

bool XmlSaveFile(const QString& path, xmlNode* element, QString* error)
{
    if (!element)
        return false;
    xmlDoc* doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    // From here the document owns the element, so xmlFreeDoc below frees both, and the caller's
    // pointer is dead even when the save fails.
    xmlDocSetRootElement(doc, element);
    xmlChar* bytes = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &bytes, &size, "UTF-8", 1);
    xmlFreeDoc(doc);
    if (!bytes)
        return false;
    // Written beside the file and renamed over it, so a failed save keeps the old file.
    QString reason;
    // The QByteArray copies the bytes, but libxml2's buffer still has to be released with xmlFree,
    // whether the save succeeds or not.
    const bool saved = SaveWholeFile(path, QByteArray(reinterpret_cast<const char*>(bytes), size), &reason);
    xmlFree(bytes);
    if (!saved)
        qCWarning(lcUtil) << "XML save failed:" << path << reason;
    // Assigned after a successful save too, replacing any earlier text; the early returns above
    // leave it untouched.
    if (error)
        *error = reason;
    return saved;
}

QByteArray XmlTreeToString(const xmlNode* node)
{
    if (!node)
        return {};
    xmlBuffer* buffer = xmlBufferCreateSize(64);
    if (!buffer)
        return {};
    QByteArray result;
    // xmlSaveClose flushes what is pending into the buffer, so the content is read only after it.
    // If no save context can be made, the result stays empty.
    if (xmlSaveCtxt* save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_FORMAT)) {
        xmlSaveTree(save, const_cast<xmlNode*>(node));
        xmlSaveClose(save);
        result = QByteArray(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    }
    xmlBufferFree(buffer);
    return result;
}

QByteArray XmlNodeToString(const xmlNode* element)
{
    // Later siblings are left out: for <a><b/><c/></a> the result is <b/>. The first child may
    // also be a text node.
    return element ? XmlTreeToString(element->children) : QByteArray();
}
