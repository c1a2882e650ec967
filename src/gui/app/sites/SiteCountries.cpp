/*
 * Holds a fixed table of country names, mostly as written in the countries themselves, and offers
 * it as a Qt string list. The table is converted on the first call and the same list is handed out
 * from then on. Names keep the table's order, which does not follow their spelling: "Suomi" comes
 * directly before "France". The site dialog stores the country as text, not as a position, so
 * entries can be added or moved without changing what a site has stored.
 */
#include "gui/app/sites/SiteCountries.h"

namespace {

// Sri Lanka's name needs the zero-width joiner between its first two letters.
const char16_t* const COUNTRIES[] = {
    u"افغانستان", u"الجزائر", u"Andorra", u"Angola", u"Antigua and Barbuda", u"Aotearoa", u"Argentina",
    u"Հայաստան", u"Australia", u"Azərbaycan", u"Bahamas", u"البحرين", u"বাংলাদেশ", u"Barbados", u"Беларусь",
    u"België", u"Belize", u"Bénin", u"འབྲུག་ཡུལ།", u"Bosna i Hercegovina", u"Botswana", u"Brasil", u"Brunei",
    u"България", u"Burkina Faso", u"Burma", u"កម្ពុជា", u"Cameroun", u"Canada", u"Cabo Verde",
    u"Centrafrique", u"Civitas Vaticana", u"Chile", u"中國/中国", u"Colombia", u"Congo, Rép. dém.",
    u"Congo, République", u"Costa Rica", u"Côte d’Ivoire", u"Cuba", u"Κύπρος", u"Česko", u"Danmark",
    u"جيبوتي", u"Deutschland", u"Dominica", u"República Dominicana", u"Ecuador", u"مصر", u"El Salvador",
    u"España", u"ኤርትራ", u"Eesti", u"ኢትዮጵያ", u"Suomi", u"France", u"Gabon", u"Gambia", u"საქართველო", u"Ghana",
    u"Ελλάδα", u"Grenada", u"Guatemala", u"Guinea Ecuatorial", u"Guinée", u"Guiné-Bissau", u"Guyana",
    u"Haïti", u"Honduras", u"Hrvatska", u"Magyarország", u"Ísland", u"भारत", u"Indonesia", u"ایران",
    u"العراق", u"Éire", u"إسرائيل", u"Italia", u"Jamaica", u"日本", u"الأردن", u"Қазақстан", u"Kenya",
    u"Kiribati", u"조선", u"한국", u"Komori", u"Kosova", u"الكويت", u"Кыргызстан", u"ປະເທດລາວ", u"Latvija",
    u"لبنان", u"Lesotho", u"Liberia", u"ليبيا", u"Liechtenstein", u"Lietuva", u"Luxemburg", u"Македонија",
    u"Madagasikara", u"Malaŵi", u"Malaysia", u"ދިވެހިރާއްޖެ", u"Mali", u"Malta", u"Aelōñin Ṃajeḷ",
    u"موريتانيا", u"Maurice", u"México", u"Micronesia", u"Moldova", u"Monaco", u"Монгол улс",
    u"Crna Gora / Црна Гора", u"المغرب", u"Moçambique", u"Namibia", u"Naoero", u"नेपाल", u"Nederland",
    u"Nicaragua", u"Niger", u"Nigeria", u"Norge / Noreg", u"عمان", u"پاکستان", u"Belau", u"فلسطين",
    u"Österreich", u"Panamá", u"Papua Niugini", u"Paraguái", u"Perú", u"Pilipinas", u"Polska", u"Portugal",
    u"قطر", u"România", u"Россия", u"Rwanda", u"Saint Kitts and Nevis", u"Saint Lucia",
    u"Saint Vincent and the Grenadines", u"Sāmoa", u"San Marino", u"São Tomé e Príncipe", u"العربية السعودية",
    u"Sénégal", u"Србија / Srbija", u"Sesel", u"Shqipëria", u"Sierra Leone", u"新加坡", u"Slovensko",
    u"Slovenija", u"Solomon Islands", u"Soomaaliya", u"Suid-Afrika", u"South Sudan", u"ශ්\u200Dරී ලංකාව",
    u"السودان", u"Suriname", u"eSwatini", u"Sverige", u"Schweiz", u"سورية", u"臺灣/台湾", u"Тоҷикистон",
    u"Tanzania", u"Tchad", u"ประเทศไทย", u"Timór-Leste", u"Togo", u"Tonga", u"Trinidad and Tobago", u"تونس",
    u"Türkiye", u"Türkmenistan", u"Tuvalu", u"Uburundi", u"Uganda", u"Україна", u"الإمارات العربية المتحدة",
    u"United Kingdom", u"United States", u"Uruguay", u"Oʻzbekiston", u"Vanuatu", u"Venezuela", u"Việt Nam",
    u"Viti", u"Wuliwya", u"الصحراء الغربية", u"اليمن", u"Zambia", u"Zimbabwe",
};

} // namespace

// Returns a reference to the one shared list, valid until the program's static objects are
// destroyed; a caller that wants to alter the list needs its own copy.
const QStringList& SiteCountries()
{
    // A static local is initialised once, even if several threads make the first call together;
    // later calls skip the conversion.
    static const QStringList countries = [] {
        QStringList list;
        // No length is passed, so fromUtf16 reads up to the terminating zero of each literal. The
        // loop takes its bounds from the array, so a new name needs no count to be adjusted, but a
        // name entered twice would appear twice.
        for (const char16_t* name : COUNTRIES)
            list.append(QString::fromUtf16(name));
        return list;
    }();
    return countries;
}
