// Whether a Node version satisfies the engines.node range of every package in package-lock.json
// and lies outside the range that tools/node.lock refuses.
// The ranges are read with the semver library of an installed npm: the one npm checks engines with.
// Run by the bootstrap as `node tools/check-node.cjs NPM`, it checks the running Node.
'use strict';
const fs = require('fs');
const path = require('path');

// The first package whose range `version` misses, as "NAME requires Node RANGE"; '' when none.
function unmetEngine(version, lockfile, semver) {
  for (const [location, entry] of Object.entries(lockfile.packages)) {
    const range = entry.engines && entry.engines.node;
    if (range && !semver.satisfies(version, range)) {
      return `${location.replace(/^.*node_modules\//, '')} requires Node ${range}`;
    }
  }
  return '';
}

// Why `version` cannot build the project, '' when it can. A prerelease of a refused major is refused too.
function unfitNode(version, lockfile, refusedRange, semver) {
  if (refusedRange && semver.satisfies(version, refusedRange, { includePrerelease: true })) {
    return `tools/node.lock refuses Node ${refusedRange}`;
  }
  return unmetEngine(version, lockfile, semver);
}

function npmSemver(npm) {
  return require(require.resolve('semver', { paths: [path.dirname(fs.realpathSync(npm))] }));
}

function readLockfile() {
  return JSON.parse(fs.readFileSync(path.join(__dirname, '..', 'package-lock.json'), 'utf8'));
}

// The lines of tools/node.lock as [name, value, ...] without the comments.
function readNodeLock() {
  return fs
    .readFileSync(path.join(__dirname, 'node.lock'), 'utf8')
    .split('\n')
    .filter((line) => line && !line.startsWith('#'))
    .map((line) => line.split(' '));
}

function readRefusedRange() {
  const line = readNodeLock().find(([name]) => name === 'node-refused');
  return line ? line.slice(1).join(' ') : '';
}

if (require.main === module) {
  const unfit = unfitNode(process.version, readLockfile(), readRefusedRange(), npmSemver(process.argv[2]));
  if (unfit) {
    console.error(`bootstrap: Node ${process.version} does not fit: ${unfit}`);
    process.exit(1);
  }
}

module.exports = { unmetEngine, unfitNode, npmSemver, readLockfile, readNodeLock, readRefusedRange };
