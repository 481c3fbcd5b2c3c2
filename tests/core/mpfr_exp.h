#pragma once

#include <mpfr.h>

// The correctly rounded e^x from MPFR, with MPFR's exponent limits set to those of double so that
// subnormal results are rounded once: the reference core::exp is checked against, and the source
// of the hard cases in tests/data/exp_cases.json.
inline double mpfrExp(double x) {
    const mpfr_exp_t emin = mpfr_get_emin();
    const mpfr_exp_t emax = mpfr_get_emax();
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_t value;
    mpfr_init2(value, 53);
    mpfr_set_d(value, x, MPFR_RNDN);
    const int inexact = mpfr_exp(value, value, MPFR_RNDN);
    mpfr_subnormalize(value, inexact, MPFR_RNDN);
    const double result = mpfr_get_d(value, MPFR_RNDN);
    mpfr_clear(value);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return result;
}
