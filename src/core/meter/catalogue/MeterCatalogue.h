#pragma once
// The value catalogue the meters look their values up in: the catalogue host's (the
// application's), unless a test sets its own (null returns to the host's).
class CMatrixCatalogue;

CMatrixCatalogue* MeterCatalogue();
void SetMeterCatalogue(CMatrixCatalogue* catalogue);
