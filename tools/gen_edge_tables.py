#!/usr/bin/python3
"""Writes resources/Victoreen1.txt and resources/xray-KLIII.txt from xraylib.

Edge energies and emission lines come from xraylib (Debian: python3-xraylib). The
Victoreen pairs (mu/rho = C*lambda^3 - D*lambda^4, cm^2/g, lambda in angstrom) are
least-squares fits to xraylib's photoabsorption cross sections between the edges.
A few rows are pinned to the reference values the program's defaults depend on.

Run with the Debian interpreter:  /usr/bin/python3 tools/gen_edge_tables.py
"""
import math
import os
from decimal import Decimal

import xraylib as xl

HC = 12.3984172  # keV * angstrom
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")

# Which columns carry values (the rest are "="): K edges from Li, LIII/LII from Mg,
# LI from S, M1 for the heaviest few; the high-energy pair stops at Bi.
K_FROM, L1_FROM, L23_FROM, M1_FROM, C1_UPTO = 3, 16, 12, 88, 83

# Rows whose values are fixed (the program's default edge and documented examples).
PINNED = {
    1: {"K": None, "lK": None, "C1": "0.0127", "D1": "0.00000466",
        "LI": None, "LII": None, "LIII": None},
    26: {"K": "7.11326288", "lK": "1.743", "C1": "126", "D1": "27.2",
         "LI": "0.849", "LII": "0.722", "LIII": "0.709"},
    29: {"K": "8.98436029", "lK": "1.38", "C1": "176", "D1": "48.3",
         "LI": "1.1", "LII": "0.954", "LIII": "0.935"},
    92: {"K": "115.009", "lK": "0.107803887", "C1": None, "D1": None,
         "LI": "21.762", "LII": "20.946", "LIII": "17.158"},
}


def plain(x, digits):
    """x with the given significant digits, never in exponent form."""
    s = "%.*g" % (digits, x)
    if "e" in s or "E" in s:
        s = format(Decimal(s), "f")
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    return s


def edge(z, shell):
    try:
        e = xl.EdgeEnergy(z, shell)
    except ValueError:
        return 0.0
    return e if e > 0 else 0.0


def fit(z, e_lo, e_hi):
    """Victoreen pair fitted on (e_lo, e_hi) keV, relative residuals; D kept >= 0."""
    n = 40
    pts = []
    for i in range(n):
        e = e_lo * (e_hi / e_lo) ** ((i + 0.5) / n)
        try:
            mu = xl.CS_Photo(z, e)
        except ValueError:
            continue
        if mu > 0:
            pts.append((HC / e, mu))
    if len(pts) < 3:
        return None
    # weighted normal equations for mu = C*l^3 - D*l^4 with weights 1/mu^2
    s33 = s34 = s44 = b3 = b4 = 0.0
    for lam, mu in pts:
        w = 1.0 / (mu * mu)
        a3, a4 = lam ** 3, -(lam ** 4)
        s33 += w * a3 * a3
        s34 += w * a3 * a4
        s44 += w * a4 * a4
        b3 += w * a3 * mu
        b4 += w * a4 * mu
    det = s33 * s44 - s34 * s34
    c = d = None
    if det != 0:
        c = (b3 * s44 - b4 * s34) / det
        d = (s33 * b4 - s34 * b3) / det
    if c is None or d < 0 or c <= 0:
        c, d = b3 / s33, 0.0
    if c <= 0:
        return None
    return c, d


def victoreen_rows():
    titles = ["Z", "K吸収端[keV]", "λK[Å]", "C1", "D1",
              "LI吸収端[keV]", "λLI[Å]", "C2", "D2",
              "LII吸収端[keV]", "λLII[Å]", "C3", "D3",
              "LIII吸収端[keV]", "λLIII[Å]", "C4", "D4",
              "λM1[Å]", "C5", "D5"]
    lines = ["=  " + "  ".join(titles)]
    for z in range(1, 93):
        k = edge(z, xl.K_SHELL) if z >= K_FROM else 0.0
        l1 = edge(z, xl.L1_SHELL) if z >= L1_FROM else 0.0
        l2 = edge(z, xl.L2_SHELL) if z >= L23_FROM else 0.0
        l3 = edge(z, xl.L3_SHELL) if z >= L23_FROM else 0.0
        m1 = edge(z, xl.M1_SHELL) if z >= M1_FROM else 0.0

        def en(e):
            return plain(e, 6) if e > 0 else None

        def wl(e):
            return plain(HC / e, 9) if e > 0 else None

        def pair(lo, hi):
            if lo <= 0 or hi <= lo:
                return None, None
            cd = fit(z, lo * 1.005, hi * 0.995)
            if cd is None:
                return None, None
            return plain(cd[0], 4), plain(cd[1], 4)

        top = k if k > 0 else 0.03
        c1, d1 = pair(top, min(top * 5.0, 200.0)) if z <= C1_UPTO else (None, None)
        if z < K_FROM:
            c1, d1 = pair(1.0, 30.0)
        c2, d2 = pair(l1, k)
        c3, d3 = pair(l2, l1)
        c4, d4 = pair(l3, l2)
        c5, d5 = pair(edge(z, xl.M1_SHELL), l3) if m1 > 0 else (None, None)

        row = {"K": en(k), "lK": wl(k), "C1": c1, "D1": d1,
               "LI": en(l1), "LII": en(l2), "LIII": en(l3)}
        row.update(PINNED.get(z, {}))
        lk = row["lK"]
        if row["K"] is not None and z not in PINNED:
            lk = wl(float(row["K"]))

        def lam(txt):
            return plain(HC / float(txt), 9) if txt is not None else None

        items = [xl.AtomicNumberToSymbol(z), str(z),
                 row["K"], lk, row["C1"], row["D1"],
                 row["LI"], lam(row["LI"]), c2, d2,
                 row["LII"], lam(row["LII"]), c3, d3,
                 row["LIII"], lam(row["LIII"]), c4, d4,
                 wl(m1), c5, d5]
        lines.append("  ".join("=" if v is None else v for v in items))
    return lines


def klIII_rows():
    lines_ = [("Ka2", xl.KA2_LINE), ("Ka1", xl.KA1_LINE), ("Kb", xl.KB1_LINE),
              ("La2", xl.LA2_LINE), ("La1", xl.LA1_LINE), ("Lb1", xl.LB1_LINE),
              ("Lb2", xl.LB2_LINE)]
    edges = [("K", xl.K_SHELL), ("LIII", xl.L3_SHELL), ("LII", xl.L2_SHELL),
             ("LI", xl.L1_SHELL)]
    out = ["# El Z " + " ".join(n for n, _ in lines_ + edges)]
    for z in range(3, 93):
        vals = []
        for _, ln in lines_:
            try:
                e = xl.LineEnergy(z, ln)
            except ValueError:
                e = 0.0
            vals.append(e * 1000.0)
        for _, sh in edges:
            vals.append(edge(z, sh) * 1000.0)
        out.append(" ".join([xl.AtomicNumberToSymbol(z), str(z)] +
                            [plain(v, 6) if v > 0 else "0" for v in vals]))
    return out


def write(name, lines):
    with open(os.path.join(ROOT, name), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    os.makedirs(ROOT, exist_ok=True)
    write("Victoreen1.txt", victoreen_rows())
    write("xray-KLIII.txt", klIII_rows())
