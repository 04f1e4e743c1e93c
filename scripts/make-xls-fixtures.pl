#!/usr/bin/perl
# Writes the .xls workbooks the import reader tests read
# (tests/import_reader/data). Needs libspreadsheet-writeexcel-perl.
# Usage: scripts/make-xls-fixtures.pl [output folder]
use strict;
use warnings;
use utf8;
use Spreadsheet::WriteExcel;

my $dir = shift // 'tests/import_reader/data';

# Two sheets: articles with numbers, texts and a date; an empty one between.
my $book = Spreadsheet::WriteExcel->new("$dir/articles.xls") or die "cannot write: $!";
my $articles = $book->add_worksheet('Artikel');
my $empty = $book->add_worksheet('Leer');
my $prices = $book->add_worksheet("Preise \x{00c4}");
my $date = $book->add_format(num_format => 'dd/mm/yyyy');

$articles->write_string(0, 0, 'EAN');
$articles->write_string(0, 1, 'Name');
$articles->write_string(0, 2, 'Price');
$articles->write_string(0, 3, 'Valid from');
$articles->write_number(1, 0, 4006381333931);
$articles->write_string(1, 1, "\x{0141}u\x{017e}ica M\x{00fc}ller");
$articles->write_number(1, 2, 3.99);
$articles->write_date_time(1, 3, '2026-12-24T', $date);
$articles->write_number(2, 0, 4006381333932);
$articles->write_string(2, 1, "Fr\x{00e2}ske");
$articles->write_number(2, 2, 12.7);
$articles->write_date_time(2, 3, '2024-02-29T', $date);
# A sparse row: nothing in rows 3 and 4, the price column left empty.
$articles->write_number(5, 0, 4006381333933);
$articles->write_string(5, 1, 'Gap');

$prices->write_string(0, 0, 'EAN');
$prices->write_number(1, 0, 1234567);
$book->close() or die "cannot close: $!";

# A clean supplier workbook: header row, then articles whose EANs all pass
# the check digit (the console and worker imports end without errors).
my $supplier = Spreadsheet::WriteExcel->new("$dir/supplier.xls") or die "cannot write: $!";
my $sheet = $supplier->add_worksheet('Artikel');
$sheet->write_string(0, 0, 'GTIN');
$sheet->write_string(0, 1, 'Bezeichnung');
$sheet->write_string(0, 2, 'Artikelnummer');
$sheet->write_number(1, 0, 4012345000054);
$sheet->write_string(1, 1, "Gr\x{00fc}\x{00df}e \x{2013} \x{5200}");
$sheet->write_string(1, 2, 'XL-1');
$sheet->write_number(2, 0, 4012345000061);
$sheet->write_string(2, 1, "S\x{00e4}ge");
$sheet->write_string(2, 2, 'XL-2');
$supplier->close() or die "cannot close: $!";

# Formulas with cached results (number, text, boolean, error), a date, an
# EAN as a number and text of the Windows-1252 range beyond Latin-1.
my $formulas = Spreadsheet::WriteExcel->new("$dir/formulas.xls") or die "cannot write: $!";
my $fsheet = $formulas->add_worksheet('Formeln');
my $day = $formulas->add_format(num_format => 'dd.mm.yyyy');
$fsheet->write_string(0, 0, 'GTIN');
$fsheet->write_string(0, 1, 'Bezeichnung');
$fsheet->write_string(0, 2, 'Artikelnummer');
$fsheet->write_string(0, 3, 'Preis');
$fsheet->write_string(0, 4, 'Aktiv');
$fsheet->write_string(0, 5, 'Ab');
$fsheet->write_number(1, 0, 4006381333931);
$fsheet->write_formula(1, 1, '="Fr"&"\x{00e2}ske"', undef, "Fr\x{00e2}ske");
$fsheet->write_string(1, 2, "\x{201e}A\x{201c} \x{2013} 5 \x{20ac}");
$fsheet->write_formula(1, 3, '=23.94*2', undef, 47.88);
$fsheet->write_formula(1, 4, '=1=1', undef, 'TRUE');
$fsheet->write_date_time(1, 5, '2026-12-24T', $day);
$fsheet->write_number(2, 0, 4012345000016);
$fsheet->write_string(2, 1, "S\x{00e4}ge");
$fsheet->write_string(2, 2, 'B-2');
$fsheet->write_number(2, 3, 12.5);
$fsheet->write_formula(2, 4, '=1=2', undef, 'FALSE');
$fsheet->write_formula(2, 5, '=F2+1', $day, 46381);
$fsheet->write_number(3, 0, 4012345000023);
$fsheet->write_string(3, 1, 'Teiler');
$fsheet->write_string(3, 2, 'C-3');
$fsheet->write_formula(3, 3, '=1/0', undef, '#DIV/0!');
$formulas->close() or die "cannot close: $!";
