#!/usr/bin/perl
# Writes a copy of a source file with one bug of explore/mutants.txt planted in it.
#     mutate.pl TABLE NAME SOURCE OUTPUT      plants the bug NAME
#     mutate.pl --names TABLE                 prints the names, one a line
use strict;
use warnings;

sub mutants {
    my ($table) = @_;
    open(my $in, '<', $table) or die "$table: $!\n";
    my @mutants;
    while (my $line = <$in>) {
        chomp $line;
        next if $line =~ /^\s*(#|$)/;
        my ($name, @pairs) = split /\t/, $line, -1;
        die "$table: '$line' is not NAME, FROM, TO, [FROM, TO...] between tabs\n" unless @pairs && @pairs % 2 == 0;
        s/\\n/\n/g for @pairs;
        push @mutants, [$name, @pairs];
    }
    return @mutants;
}

if ($ARGV[0] eq '--names') {
    print "$_->[0]\n" for mutants($ARGV[1]);
    exit 0;
}
my ($table, $name, $source, $output) = @ARGV;
my ($mutant) = grep { $_->[0] eq $name } mutants($table) or die "no mutant '$name' in $table\n";
my (undef, @pairs) = @$mutant;
open(my $in, '<', $source) or die "$source: $!\n";
my $text = do { local $/; <$in> };
while (my ($from, $to) = splice(@pairs, 0, 2)) {
    my $count = () = $text =~ /\Q$from\E/g;
    die "mutant '$name': its text occurs $count times in $source, not once\n" unless $count == 1;
    $text =~ s/\Q$from\E/$to/;
}
open(my $out, '>', $output) or die "$output: $!\n";
print $out "// The send's state machine with a planted bug: $name.\n$text";
