#!/usr/bin/env python3
"""Checks the durable-write protocol in an strace of a save storm.

Usage: write_protocol.py <trace> <data folder> <copy of it before the run> <minimum writes>

The trace comes from `strace -f -qq -y -xx -s 1048576 -e trace=openat,write,fsync,rename,close`.
For every rename of a temporary file over a file in the data folder it asserts the steps of a
crash-safe write in that thread: the temporary file created with O_EXCL|O_NOFOLLOW, all its
bytes written, fsync of it, close, rename, then fsync of the folder before anything else is
written. For every replaced save file and store it asserts that the backup beside it holds the
previous contents, taken before the file was replaced.
"""
import os
import re
import sys

CALL = re.compile(r'^(\d+)\s+(\w+)\((.*)\)\s+=\s+(-?\d+)(?:<([^>]*)>)?')
FD = re.compile(r'^(\d+)<([^>]*)>')
STRING = re.compile(r'"((?:\\x[0-9a-f]{2})*)"')


def join_unfinished(lines):
    """strace -f splits a call that another thread interrupts; put each back together."""
    pending = {}
    for line in lines:
        line = line.rstrip('\n')
        m = re.match(r'^(\d+)\s+(.*) <unfinished \.\.\.>$', line)
        if m:
            pending[m.group(1)] = m.group(2)
            continue
        m = re.match(r'^(\d+)\s+<\.\.\. \w+ resumed>(.*)$', line)
        if m:
            yield m.group(1) + ' ' + pending.pop(m.group(1), '') + m.group(2)
            continue
        yield line


def decode(s):
    return bytes(int(h, 16) for h in re.findall(r'\\x([0-9a-f]{2})', s))


def text(s):
    """A path as strace -xx prints it: every byte as \\xNN."""
    return decode(s).decode('utf-8', 'replace') if '\\x' in s else s


def fd_path(args):
    """The descriptor and its path at the start of the arguments, as -y shows them."""
    m = FD.match(args)
    return (int(m.group(1)), text(m.group(2))) if m else (None, None)


def backup_of(path):
    return path + '1'


def main():
    trace_path, data_dir, before_dir = sys.argv[1], os.path.realpath(sys.argv[2]), sys.argv[3]
    minimum = int(sys.argv[4])
    contents = {}  # what each file in the data folder holds as far as the trace knows
    for root, _, files in os.walk(before_dir):
        for name in files:
            rel = os.path.relpath(os.path.join(root, name), before_dir)
            with open(os.path.join(root, name), 'rb') as f:
                contents[os.path.join(data_dir, rel)] = f.read()

    threads = {}  # per thread: the temporary file being written and the steps seen
    writes = 0
    failures = []

    def fail(why):
        failures.append(why)

    for line in join_unfinished(open(trace_path)):
        m = CALL.match(line)
        if not m:
            continue
        tid, call, args, result = m.group(1), m.group(2), m.group(3), int(m.group(4))
        t = threads.setdefault(tid, {'tmp': None, 'folder_sync_due': None})
        if call == 'openat':
            path = text(re.search(r'"([^"]*)"', args).group(1))
            if not path.startswith(data_dir) or result < 0:
                continue
            if path.endswith('.tmp') and 'O_CREAT' in args:
                if t['folder_sync_due']:
                    fail(f'{t["folder_sync_due"]}: the folder was not flushed after the rename')
                for flag in ('O_EXCL', 'O_NOFOLLOW'):
                    if flag not in args:
                        fail(f'{path} created without {flag}')
                t['tmp'] = {'path': path, 'fd': result, 'data': b'', 'synced': False,
                            'closed': False}
        elif call == 'write':
            fd, path = fd_path(args)
            tmp = t['tmp']
            if tmp and fd == tmp['fd'] and path == tmp['path']:
                if tmp['synced']:
                    fail(f'{tmp["path"]} written after its fsync')
                tmp['data'] += decode(STRING.search(args).group(1))[:result]
        elif call == 'fsync':
            fd, path = fd_path(args)
            tmp = t['tmp']
            if tmp and fd == tmp['fd'] and path == tmp['path']:
                tmp['synced'] = result == 0
            elif t['folder_sync_due'] and path == os.path.dirname(t['folder_sync_due']):
                t['folder_sync_due'] = None
        elif call == 'close':
            fd, path = fd_path(args)
            tmp = t['tmp']
            if tmp and fd == tmp['fd'] and path == tmp['path']:
                tmp['closed'] = result == 0
        elif call == 'rename':
            source, target = [text(p) for p in re.findall(r'"([^"]*)"', args)[:2]]
            if not target.startswith(data_dir) or result != 0:
                continue
            tmp = t['tmp']
            if not tmp or tmp['path'] != source:
                fail(f'{target} replaced by {source}, not by the temporary file just written')
                continue
            if not tmp['synced']:
                fail(f'{source} renamed over {target} without an fsync')
            if not tmp['closed']:
                fail(f'{source} renamed over {target} before it was closed')
            previous = contents.get(target, b'')
            # The saves and the key-value store keep a backup; other durable files do not.
            rel = os.path.relpath(target, data_dir)
            kept = (rel.startswith('Saves/') or rel == 'keyvalues.json') and not rel.endswith('1')
            if kept and previous:
                held = contents.get(backup_of(target))
                if held != previous:
                    fail(f'{target} replaced while its backup does not hold its previous contents')
            contents[target] = tmp['data']
            t['tmp'] = None
            t['folder_sync_due'] = target
            writes += 1
    for tid, t in threads.items():
        if t['folder_sync_due']:
            fail(f'{t["folder_sync_due"]}: the folder was not flushed after the rename')
    if writes < minimum:
        fail(f'only {writes} durable writes seen, fewer than {minimum}')
    for why in failures[:20]:
        print(why)
    if failures:
        return 1
    print(f'{writes} durable writes, each temp -> fsync -> rename -> folder fsync, '
          f'every backup the previous contents')
    return 0


if __name__ == '__main__':
    sys.exit(main())
