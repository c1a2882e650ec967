#pragma once
// The value catalogue the meters look their values up in: the application's, unless a test
// sets its own (null returns to the application's).
class CMatrixCatalogue;

CMatrixCatalogue* MeterCatalogue();
void SetMeterCatalogue(CMatrixCatalogue* catalogue);
