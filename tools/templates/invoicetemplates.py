#!/usr/bin/env python3
"""Writes the sample invoice templates (fa1, fa12, fa2, fadph1, fadph12, fadph2) into
data/templates: report files in code page 1250 with CR LF, placeholders where the invoice's
values go. Run from the source tree's top folder when the layout changes."""
import os

OUT = os.path.join(os.path.dirname(__file__), '..', '..', 'data', 'templates')


def text(x1, y1, x2, y2, value, h=4, bold=0, fmt=36, kind=3):
    return f'{kind},{x1:g},{y1:g},{x2:g},{y2:g},{h:g},Arial,{bold},0,0,0,0x0,{fmt},{value}'


def line(x1, y1, x2, y2, pen=0.25):
    return f'0,{x1:g},{y1:g},{x2:g},{y2:g},{pen:g},0x0'


def frame(x1, y1, x2, y2, pen=0.5):
    return f'4,{x1:g},{y1:g},{x2:g},{y2:g},{pen:g},0x0'


def header(vat):
    out = [
        text(0, 5, 195, 13, 'XXX_FAKTURADOBROPIS', 7, 1, 38),
        text(0, 5, 60, 10, 'XXX_STRANA', 4),
        frame(0, 14, 195, 74),
        line(97, 14, 97, 74),
        text(2, 15, 95, 20, 'Dodávateľ:', 4, 1),
        text(2, 20, 95, 26, 'XXX_FIRMADOD', 5, 1),
        text(2, 26, 95, 31, 'XXX_MENODOD'),
        text(2, 31, 95, 36, 'XXX_ADR1DOD'),
        text(2, 36, 95, 41, 'XXX_ADR3DOD XXX_ADR2DOD'),
        text(2, 41, 95, 46, 'XXX_ADR4DOD'),
        text(2, 47, 95, 52, 'IČO: XXX_ICODOD'),
        text(2, 52, 95, 57, 'DIČ: XXX_DICDOD   IČ DPH: XXX_ICDPHDOD' if vat else 'DIČ: XXX_DICDOD'),
        text(2, 62, 95, 67, 'XXX_BANKA'),
        text(2, 67, 95, 72, 'Účet: XXX_UCET'),
        text(99, 15, 193, 21, 'XXX_CISLOFD XXX_CISFAKTU', 5, 1),
        text(99, 21, 193, 26, 'Konštantný symbol: XXX_KONSTS'),
        text(99, 28, 193, 33, 'Odberateľ:', 4, 1),
        text(99, 33, 193, 39, 'XXX_FIRMAODB', 5, 1),
        text(99, 39, 193, 44, 'XXX_MENOODB'),
        text(99, 44, 193, 49, 'XXX_ADR1ODB'),
        text(99, 49, 193, 54, 'XXX_ADR3ODB XXX_ADR2ODB'),
        text(99, 54, 193, 59, 'XXX_ADR4ODB'),
        text(99, 59, 193, 64, 'IČO: XXX_ICOODB   DIČ: XXX_DICODB'),
        frame(0, 75, 195, 92),
        text(2, 76, 65, 81, 'Dátum vystavenia: XXX_DATVYS'),
        text(66, 76, 130, 81, 'Dátum splatnosti: XXX_DATSPL'),
        text(131, 76, 193, 81, 'Dátum dodania: XXX_DATDOD'),
        text(2, 81, 95, 86, 'Forma úhrady: XXX_FORMAUHR'),
        text(2, 86, 193, 91, 'XXX_REGCISLO', 3.5),
    ]
    if vat:
        out += [text(99, 64, 193, 69, 'IČ DPH: XXX_ICDPHODB'),
                text(2, 57, 95, 62, 'SWIFT: XXX_SWIFT  IBAN: XXX_IBAN', 3.5)]
    return out


def columns(y, vat):
    if vat:
        # Short captions: the narrow columns cut longer ones.
        heads = [(2, 80, 'Označenie dodávky', 36), (80, 95, 'Množstvo', 38), (96, 104, 'MJ', 37),
                 (104, 122, 'Cena/MJ', 38), (124, 134, '%DPH', 37),
                 (134, 152, 'DPH/MJ', 38), (152, 172, 'Základ', 38),
                 (172, 193, 'Spolu s DPH', 38)]
    else:
        heads = [(2, 110, 'Označenie dodávky', 36), (110, 130, 'Množstvo', 38),
                 (131, 141, 'MJ', 37), (141, 165, 'Jedn. cena', 38),
                 (165, 193, 'Celkom v XXX_MENA', 38)]
    return [text(x1, y, x2, y + 5, t, 3.5, 1, f) for x1, x2, t, f in heads] + \
        [line(0, y + 5.5, 195, y + 5.5)]


def lines(y, count, vat):
    out = []
    for i in range(1, count + 1):
        n = f'{i:02d}'
        top, bottom = y + 4.5 * (i - 1), y + 4.5 * i
        if vat:
            cells = [(2, 80, 'XXX_POPIS', 36), (80, 95, 'XXX_MNOZSTVO', 38), (96, 104, 'XXX_MJ', 37),
                     (104, 124, 'XXX_1JC', 38), (124, 134, 'XXX_PERC', 37),
                     (134, 152, 'XXX_DPHJC', 38), (152, 172, 'XXX_SPOLU', 38),
                     (172, 193, 'XXX_SPOLJC', 38)]
        else:
            cells = [(2, 110, 'XXX_POPIS', 36), (110, 130, 'XXX_MNOZSTVO', 38),
                     (131, 141, 'XXX_MJ', 37), (141, 165, 'XXX_JC', 38),
                     (165, 193, 'XXX_SPOLU', 38)]
        # A line's text narrowed to its column rather than cut (a text-only line is long).
        out += [text(x1, top, x2, bottom, p + n, 3.5, 0, f, 13 if p == 'XXX_POPIS' else 3)
                for x1, x2, p, f in cells]
    return out


def totals(y, vat, further):
    return further_totals(y, vat) if further else first_totals(y, vat)


# Where the VAT totals stand: the full width of a further page, or a first page's narrowed for
# the payment code. Each a column's x1, x2; 'frame' the right edge of the frame.
FULL = dict(frame=195, label=(6, 70), cena=(72, 100), base=(100, 130), dph=(135, 150),
            tax=(150, 178), mena=(180, 193), lcku=(6, 90), ciastka=(125, 178))
NARROW = dict(frame=140, label=(3, 42), cena=(42.5, 69), base=(69, 92), dph=(93, 103),
              tax=(103, 126), mena=(127, 138), lcku=(3, 95), ciastka=(95, 126))


def vat_totals(y, c, rows, cena, dph, spolu, zaokruh):
    """The three rates, their sum, the rounding and the total; rows holds each rate's label."""
    def cell(col, top, bottom, value, h=4, bold=0, fmt=36):
        return text(c[col][0], top, c[col][1], bottom, value, h, bold, fmt)
    out = [frame(0, y, c['frame'], y + 40)]
    for i, label in enumerate(rows):
        top, k = y + 1 + 5 * i, str(i + 1)
        out += [cell('label', top, top + 5, label),
                cell('cena', top, top + 5, cena),
                cell('base', top, top + 5, 'XXX_BEZDANE' + k, fmt=38),
                cell('dph', top, top + 5, dph, fmt=37),
                cell('tax', top, top + 5, 'XXX_DAN' + k, fmt=38),
                cell('mena', top, top + 5, 'XXX_MSMENA', fmt=37)]
    top = y + 16
    return out + [cell('label', top, top + 5, spolu, bold=1),
                  cell('base', top, top + 5, 'XXX_BEZDANESPOLU', bold=1, fmt=38),
                  cell('tax', top, top + 5, 'XXX_DANSPOLU', bold=1, fmt=38),
                  cell('label', top + 5, top + 10, zaokruh),
                  cell('tax', top + 5, top + 10, 'XXX_ZAOKRUH', fmt=38),
                  cell('lcku', top + 11, top + 17, 'XXX_LCKU', 5, 1),
                  cell('ciastka', top + 11, top + 17, 'XXX_CIASTKA', 5, 1, 38),
                  cell('mena', top + 11, top + 17, 'XXX_MENA', 5, 1, 37)]


def further_totals(y, vat):
    """The totals of a further page: labels that only the last page fills."""
    if not vat:
        return [frame(0, y, 195, y + 24),
                text(6, y + 2, 120, y + 8, 'XXX_CELKOM', 5, 1),
                text(125, y + 2, 178, y + 8, 'XXX_CIASTKA', 5, 1, 38),
                text(180, y + 2, 193, y + 8, 'XXX_MENA', 5, 1, 37),
                text(6, y + 8, 120, y + 13, 'Zaokrúhlenie: XXX_ZAOKRUH', 4),
                text(6, y + 14, 120, y + 19, 'XXX_CVDPH', 4)]
    rows = ['XXX_LOSLOBODENE', 'XXX_LSADZBAD XXX_PERC2 XXX_LPERC',
            'XXX_LMSADZBAD XXX_PERC3 XXX_LPERC']
    return vat_totals(y, FULL, rows, 'XXX_LMCENABD', 'XXX_LMDPH', 'XXX_LSPOLU',
                      'XXX_LZAOKRUH') + [text(6, y + 34, 120, y + 39, 'XXX_CVDPH', 4)]


def first_totals(y, vat):
    """The totals of a first page, narrowed for the payment QR code beside them, in the box of
    XXX_PAYBYSQUARE (filled with the code, or removed when the invoice asks for no payment)."""
    out = [text(142, y, 195, y + 40, 'XXX_PAYBYSQUARE', 3.5, 0, 37)]
    if not vat:
        # The lines' sum, its rounding and the total, as the drawn invoice shows them.
        return out + [frame(0, y, 140, y + 24),
                      text(3, y + 2, 92, y + 7, 'Spolu:', 4),
                      text(95, y + 2, 126, y + 7, 'XXX_SPOLURIADKY', 4, 0, 38),
                      text(3, y + 7, 92, y + 12, 'Zaokrúhlenie:', 4),
                      text(95, y + 7, 126, y + 12, 'XXX_ZAOKRUH', 4, 0, 38),
                      text(3, y + 14, 92, y + 20, 'XXX_LCKU', 5, 1),
                      text(95, y + 14, 126, y + 20, 'XXX_CIASTKA', 5, 1, 38),
                      text(127, y + 14, 138, y + 20, 'XXX_MENA', 5, 1, 37)]
    # The first level is exempt only while its rate is 0 %: the program names it.
    rows = ['XXX_LOSLOBODENE', 'Sadzba dane: XXX_PERC2 %', 'Sadzba dane: XXX_PERC3 %']
    return out + vat_totals(y, NARROW, rows, 'Cena bez dane:', 'DPH:', 'S P O L U:',
                            'Zaokrúhlenie:')


def footer(y, further):
    if further:
        return [text(2, y, 60, y + 5, 'XXX_LPP XXX_PP'),
                text(62, y, 193, y + 5, 'XXX_LVYSTAVIL XXX_VYSTAVIL'),
                text(2, y + 5, 120, y + 10, 'XXX_CFVS', 3.5),
                text(130, y + 5, 193, y + 10, 'XXX_PAP')]
    return [text(2, y, 60, y + 5, 'Počet príloh: 0'),
            text(62, y, 193, y + 5, 'Vystavil: XXX_VYSTAVIL'),
            text(2, y + 5, 120, y + 10, 'Číslo faktúry uvádzajte ako variabilný symbol', 3.5),
            text(130, y + 5, 193, y + 10, 'Pečiatka a podpis')]


def subtotal_line(y, vat):
    if vat:
        return [text(6, y, 90, y + 5, 'Medzisúčet: XXX_MSZAKLAD XXX_MSMENA  DPH: XXX_MSDAN', 3.5)]
    return []


def write(name, body):
    data = '\r\n'.join(['[STRANA]', '[STOJATO]', '[A4]'] + body) + '\r\n'
    with open(os.path.join(OUT, name), 'wb') as f:
        f.write(data.encode('cp1250'))


for vat, prefix in ((False, 'fa'), (True, 'fadph')):
    first = header(vat) + columns(93, vat) + lines(99.5, 25, vat)
    write(prefix + '1.dsz', first + totals(215, vat, False) + footer(258, False))
    write(prefix + '12.dsz', first + subtotal_line(214, vat) + totals(220, vat, False) +
          footer(263, False))
    write(prefix + '2.dsz', [text(0, 5, 60, 10, 'XXX_STRANA', 4)] + columns(12, vat) +
          lines(18.5, 41, vat) + subtotal_line(204, vat) + totals(210, vat, True) +
          footer(255, True))
