#pragma once
// A gas composition as the user enters and stores it: 23 components in mol %, one more
// than the calculation uses (C6+, which may be entered instead of hexane to decane and is
// split by fixed shares), then the total of the 22 used components.
#include <QString>
#include <array>
#include <libxml/tree.h>

class CUsmValueTable;

enum EGasComponent : int {
    GAS_C1,
    GAS_C2,
    GAS_C3,
    GAS_IC4,
    GAS_NC4,
    GAS_IC5,
    GAS_NC5,
    GAS_NEOC5,
    GAS_C6PLUS, // entered, never stored, never part of the total
    GAS_C6,
    GAS_C7,
    GAS_C8,
    GAS_C9,
    GAS_C10,
    GAS_CO2,
    GAS_N2,
    GAS_CO,
    GAS_H2S,
    GAS_HE,
    GAS_AR,
    GAS_O2,
    GAS_H2,
    GAS_H2O,
    GAS_COMPONENTS, // 23
    GAS_TOTAL = GAS_COMPONENTS,
    GAS_VALUES // 24
};

// One row of the component table: label text id, abbreviation as shown, element name in
// XML (none for C6+), and whether the C6+ split fills it.
struct sGasComponentInfo
{
    unsigned labelId;
    const char* abbreviation;
    const char* element;
    bool splitTarget;
};
extern const std::array<sGasComponentInfo, GAS_COMPONENTS> GAS_COMPONENT_TABLE;

// The 21 components of the meter's AGA 10 composition and of the AGA 8 calculation, in
// that order, as components of the composition (n-pentane takes neo-pentane along).
constexpr int GAS_AGA8_COMPONENTS = 21;
extern const std::array<EGasComponent, GAS_AGA8_COMPONENTS> GAS_AGA8_ORDER;

// Normalisation methods.
constexpr int GAS_NORMALIZE_TO_C1 = 0;
constexpr int GAS_NORMALIZE_PRO_RATA = 1;
constexpr double GAS_FULL = 100.0; // mol %

// C6+ split modes: 0 none, 1 to 3 fixed shares, 4 the settings' own shares.
constexpr int GAS_SPLIT_NONE = 0;
constexpr int GAS_SPLIT_CUSTOM = 4;

// The C6, C7 and C8 shares of a C6+ split mode (C8 takes what the others leave); mode 4
// takes the custom shares, an unknown mode those of mode 1.
struct sGasSplitShares
{
    double c6, c7, c8;
};
sGasSplitShares GasSplitShares(int mode, double customC6Share, double customC7Share);

struct sGasComposition
{
    std::array<double, GAS_VALUES> value{};

    double& operator[](int component) { return value[static_cast<std::size_t>(component)]; }
    double operator[](int component) const { return value[static_cast<std::size_t>(component)]; }
    bool operator==(const sGasComposition& other) const = default;

    static bool IsUsed(int component) { return component != GAS_C6PLUS; }
    // The sum of C6 to C10.
    double HexanePlusSum() const;

    // Brings the source to 100 mol % into destination: pro rata, or to C1 (methane takes
    // what the others leave to 100). Also stores the source's total of positive entries
    // and sets the C6+ value of both to their C6 to C10.
    static void Normalize(sGasComposition& source, int method, sGasComposition& destination);
    // Fills C6 to C10 from the C6+ value by the shares of the mode; mode 0 changes nothing,
    // an unknown mode takes the shares of mode 1.
    void SplitHexanePlus(int mode, double customC6Share, double customC7Share);

    // The 22 used components from the children of element (or of its child of that name);
    // an absent or unreadable value keeps its value. Either decimal separator. False when a
    // value was there but could not be read.
    bool ReadXml(const xmlNode* element, const char* childName = nullptr);
    // A child element of that name holding the 22 used components as "%f".
    xmlNode* WriteXml(xmlNode* parent, const char* name) const;
    // The newest sample of the meter's AGA 10 composition in a recorded log; a missing
    // component makes the total and C6+ missing (-1e22).
    void ReadFromLog(const CUsmValueTable& log);
};

// The label of a component in the user-interface language.
QString GasComponentLabel(int component);
