#!/usr/bin/env python3
"""Prints one table of the peer comparisons from Google Benchmark JSON reports.

Usage: bench-table.py REPORT.json [REPORT.json...]

A comparison (bench/PeerComparison.h) reports the counters ratio (ours / peer) and target, and
the label "project|peer"; its aggregates give the median ratio and the range over the rounds.
A case without its peer reports the error "absent|project|peer".

A case run once (one process alternating the two sides itself) reports ratio, ratio_min,
ratio_max and target as counters of that run; with peak_ratio and peak_target it gives a row for
the peak memory too, and with ours_ns_per_nlogn and cgal_ns_per_nlogn at 1e4 and 1e6 points a row
for the growth: the rise of time / (n log n) from 1e4 to 1e6 against the peer's, which is the median
ratio at 1e6 over the median ratio at 1e4 (each from the alternated pairs, so that a slow spell of
the machine falls on both sides of a pair instead of on one side's median).
A case without a peer reports value_ms and target_ms ("project|-"): median and range of its
repetitions (or of its runs, when it is not repeated) against an absolute target; without
target_ms (a case served from a cache) the row gives the time alone.
A case run once that reports growth and growth_target, with ms_<n> (ms_min_<n>, ms_max_<n>) for each
size n, gives a row for the growth of a time without a peer: the worst rise of time / (n log n) from
one size to the next, against the target, the median times (and ranges) per size beside it; with
value_ms (value_min_ms, value_max_ms) and target_ms also a row of the time at the largest size.
A case that reports a target but gives no figure is a row that is not met. A report with "rows" (scripts/startup-timing --json)
gives rows of that kind already made.
"""
import json
import statistics
import sys


def number(x):
    """Two decimals, or two significant digits below 0.1."""
    return f'{x:.2f}' if x >= 0.1 else f'{x:.2g}'


def growth_rows(single):
    """Rows comparing the growth from 1e4 to 1e6 points of runs named <case>/<n>/..."""
    rows = []
    by_case = {}
    for name, b in single:
        parts = name.split('/')
        if len(parts) >= 2 and 'ours_ns_per_nlogn' in b and parts[1].isdigit():
            by_case.setdefault(parts[0], {})[int(parts[1])] = b
    for case, runs in by_case.items():
        if 10000 in runs and 1000000 in runs:
            small, large = runs[10000], runs[1000000]
            growth = large['ratio'] / small['ratio']
            ours = large['ours_ns_per_nlogn'] / small['ours_ns_per_nlogn']
            peer = large['cgal_ns_per_nlogn'] / small['cgal_ns_per_nlogn']
            project, _, peer_name = small.get('label', '|').partition('|')
            rows.append((f'{case}: growth of time / (n log n) from 1e4 to 1e6 points against the peer\'s: ratio '
                         f'{number(large["ratio"])} at 1e6 over {number(small["ratio"])} at 1e4 (medians of each side alone: '
                         f'{number(ours)} against {number(peer)})',
                         project, peer_name, number(growth), '≤ 1.00', 'yes' if growth <= 1.0 else 'no'))
    return rows


def absolute_row(name, project, median, low, high, target):
    """A row of an absolute time; without a target (None) it is a figure to read, neither met nor not."""
    figure = f'{median:.3g} ms ({low:.3g} – {high:.3g})'
    if target is None:
        return (name, project, '-', figure, '-', '-')
    return (name, project, '-', figure, f'< {target:g} ms', 'yes' if median < target else 'no')


def main(paths):
    rows = []
    single = []
    for path in paths:
        try:
            with open(path) as f:
                report = json.load(f)
        except (OSError, ValueError) as e:
            rows.append((path, '-', '-', f'no report ({e.__class__.__name__})', '-', '-'))
            continue
        for r in report.get('rows', []):
            if r.get('failed'):
                rows.append((r['operation'], r['project'], '-', 'no figure', '-', 'no'))
                continue
            rows.append(absolute_row(r['operation'], r['project'], r['median'], r['min'], r['max'], r['target']))
        cases = {}
        absolute = {}
        targeted = []
        growth_cases = set()
        for b in report.get('benchmarks', []):
            if 'target' in b or 'target_ms' in b:
                targeted.append(b['run_name'].split('/repeats:')[0])
            message = b.get('error_message', '')
            if b.get('error_occurred') and message.startswith('absent|'):
                _, project, peer = message.split('|', 2)
                rows.append((b['run_name'], project, peer, 'peer absent', '-', 'no'))
                continue
            if b.get('error_occurred'):
                rows.append((b['run_name'], '-', '-', f'failed: {message}', '-', 'no'))
                continue
            if b.get('run_type') != 'aggregate' and 'growth' in b and 'growth_target' in b:
                project = b.get('label', '|').partition('|')[0]
                sizes = sorted(int(k[3:]) for k in b if k.startswith('ms_') and k[3:].isdigit())
                times = ', '.join(f"{n:,}: {b[f'ms_{n}']:.3g} ms ({b[f'ms_min_{n}']:.3g} – {b[f'ms_max_{n}']:.3g})"
                                  for n in sizes)
                met = 'yes' if b['growth'] <= b['growth_target'] else 'no'
                rows.append((f"{b['run_name']}: worst rise of time / (n log n) per tenfold n ({times})", project, '-',
                             number(b['growth']), f"≤ {b['growth_target']:.2f}", met))
                growth_cases.add(b['run_name'].split('/repeats:')[0])
                if 'value_ms' in b and 'target_ms' in b:
                    rows.append(absolute_row(f"{b['run_name']}: at {sizes[-1]:,}", project, b['value_ms'],
                                             b.get('value_min_ms', b['value_ms']), b.get('value_max_ms', b['value_ms']),
                                             b['target_ms']))
                continue
            if b.get('run_type') != 'aggregate' and 'ratio' in b and 'ratio_min' in b:
                project, _, peer = b.get('label', '|').partition('|')
                ratio = f"{number(b['ratio'])} ({number(b['ratio_min'])} – {number(b['ratio_max'])})"
                met = 'yes' if b['ratio'] <= b['target'] else 'no'
                rows.append((b['run_name'], project, peer, ratio, f"≤ {b['target']:.2f}", met))
                if 'peak_ratio' in b:
                    met = 'yes' if b['peak_ratio'] <= b['peak_target'] else 'no'
                    rows.append((b['run_name'] + ' (peak memory)', project, peer, number(b['peak_ratio']),
                                 f"≤ {b['peak_target']:.2f}", met))
                single.append((b['run_name'], b))
                continue
            if 'value_ms' in b:
                name = b['run_name'].split('/repeats:')[0]
                case = absolute.setdefault(name, {'label': b.get('label', '|'), 'target': b.get('target_ms'),
                                                  'runs': []})
                if b.get('run_type') == 'aggregate':
                    case[b['aggregate_name']] = b['value_ms']
                else:
                    case['runs'].append(b['value_ms'])
                continue
            if b.get('run_type') != 'aggregate' or 'ratio' not in b:
                continue
            name = b['run_name'].split('/repeats:')[0]
            case = cases.setdefault(name, {'label': b.get('label', '|'), 'target': b.get('target', 0.0)})
            case[b['aggregate_name']] = b['ratio']
        for name, case in cases.items():
            project, _, peer = case['label'].partition('|')
            if 'median' not in case:
                continue
            ratio = f"{number(case['median'])} ({number(case.get('min', 0))} – {number(case.get('max', 0))})"
            met = 'yes' if case['median'] <= case['target'] else 'no'
            rows.append((name, project, peer, ratio, f"≤ {case['target']:.2f}", met))
        for name, case in absolute.items():
            if 'median' not in case and case['runs']:
                case.update(median=statistics.median(case['runs']), min=min(case['runs']), max=max(case['runs']))
            if 'median' in case:
                rows.append(absolute_row(name, case['label'].partition('|')[0], case['median'],
                                         case.get('min', 0), case.get('max', 0), case['target']))
        shown = {row[0] for row in rows}
        for name in dict.fromkeys(targeted):
            if name not in shown and name not in growth_cases:
                rows.append((name, '-', '-', 'no figure', '-', 'no'))
    rows += growth_rows(single)
    header = ('operation', 'project', 'peer', 'ratio median (range)', 'target', 'met')
    print('| ' + ' | '.join(header) + ' |')
    print('|' + '---|' * len(header))
    for row in rows:
        print('| ' + ' | '.join(row) + ' |')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
