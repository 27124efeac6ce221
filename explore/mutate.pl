#!/usr/bin/perl
# Writes a copy of a source file with one bug of explore/mutants.txt planted in it.
#     mutate.pl TABLE NAME ROOT OUTPUT        plants the bug NAME in its file under ROOT
#     mutate.pl --names TABLE                 prints the names, one a line
#     mutate.pl --file TABLE NAME             prints the file NAME is planted in
use strict;
use warnings;

my $default_file = 'src/automation/client_automation.cpp';

sub mutants {
    my ($table) = @_;
    open(my $in, '<', $table) or die "$table: $!\n";
    my @mutants;
    while (my $line = <$in>) {
        chomp $line;
        next if $line =~ /^\s*(#|$)/;
        my ($name, @pairs) = split /\t/, $line, -1;
        my $file = $default_file;
        if ($name =~ m{^(.*) in (\S+/\S+)$}) {
            ($name, $file) = ($1, $2);
        }
        die "$table: '$line' is not NAME [in FILE], FROM, TO, [FROM, TO...] between tabs\n" unless @pairs && @pairs % 2 == 0;
        s/\\n/\n/g for @pairs;
        push @mutants, [$name, $file, @pairs];
    }
    return @mutants;
}

if ($ARGV[0] eq '--names') {
    print "$_->[0]\n" for mutants($ARGV[1]);
    exit 0;
}
if ($ARGV[0] eq '--file') {
    my ($mutant) = grep { $_->[0] eq $ARGV[2] } mutants($ARGV[1]) or die "no mutant '$ARGV[2]' in $ARGV[1]\n";
    print "$mutant->[1]\n";
    exit 0;
}
my ($table, $name, $root, $output) = @ARGV;
my ($mutant) = grep { $_->[0] eq $name } mutants($table) or die "no mutant '$name' in $table\n";
my (undef, $file, @pairs) = @$mutant;
my $source = "$root/$file";
open(my $in, '<', $source) or die "$source: $!\n";
my $text = do { local $/; <$in> };
while (my ($from, $to) = splice(@pairs, 0, 2)) {
    my $count = () = $text =~ /\Q$from\E/g;
    die "mutant '$name': its text occurs $count times in $source, not once\n" unless $count == 1;
    $text =~ s/\Q$from\E/$to/;
}
open(my $out, '>', $output) or die "$output: $!\n";
print $out "// $file with a planted bug: $name.\n$text";
