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
        my ($name, $from, $to) = split /\|/, $line, 3;
        die "$table: '$line' is not NAME|FROM|TO\n" unless defined $to;
        s/\\n/\n/g for $from, $to;
        push @mutants, [$name, $from, $to];
    }
    return @mutants;
}

if ($ARGV[0] eq '--names') {
    print "$_->[0]\n" for mutants($ARGV[1]);
    exit 0;
}
my ($table, $name, $source, $output) = @ARGV;
my ($mutant) = grep { $_->[0] eq $name } mutants($table) or die "no mutant '$name' in $table\n";
my (undef, $from, $to) = @$mutant;
open(my $in, '<', $source) or die "$source: $!\n";
my $text = do { local $/; <$in> };
my $count = () = $text =~ /\Q$from\E/g;
die "mutant '$name': its text occurs $count times in $source, not once\n" unless $count == 1;
$text =~ s/\Q$from\E/$to/;
open(my $out, '>', $output) or die "$output: $!\n";
print $out "// The send's state machine with a planted bug: $name.\n$text";
