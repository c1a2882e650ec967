#pragma once
// The value catalogue the meters of this run look their values up in. The application sets
// it after loading; tests set their own.
class CMatrixCatalogue;

CMatrixCatalogue* MeterCatalogue();
void SetMeterCatalogue(CMatrixCatalogue* catalogue);
