#pragma once
// The XML form of value lists, shared by "deflist.xml", "usrlist.xml" and the site file's
// "usrlist" element: a root whose "vlist" children are the lists, each with "entry"
// children naming a macro and a meter ("SELECTED_USM", "ALL_USM" or the meter's position in
// the site's meter list).
#include "core/tables/lists/ValueList.h"

#include <libxml/tree.h>
#include <memory>
#include <optional>
#include <vector>

using ValueListArray = std::vector<std::unique_ptr<sValueList>>;

// The root element that the writer makes.
inline constexpr char VALUE_LISTS_ROOT[] = "usrlist";
// The attribute of a list's element that holds its title (and, with a language's ending,
// the title in that language).
inline constexpr char VALUE_LIST_TITLE_ATTRIBUTE[] = "title";

// Appends every "vlist" of the root to target with the given kind, whether or not an entry
// survives, and returns how many. Entries with an unknown macro or a meter that is not
// a position of the site's meter list are skipped; *skipped (when given) counts them.
// The root's own name is not checked.
int ReadValueListsXml(const xmlNode* root, ValueListArray& target, int kind, int* skipped = nullptr);

// A new "usrlist" element, owned by the caller, with every list of that kind in order.
xmlNode* BuildValueListsElement(const ValueListArray& lists, int kind);

// The title of a "vlist" element; nothing for any other node.
std::optional<QString> ValueListElementTitle(const xmlNode* node);
