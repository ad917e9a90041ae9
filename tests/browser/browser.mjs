// Chromium through playwright-core: the browser found on PATH or in CHROMIUM_PATH, never a
// downloaded one.
import { chromium } from 'playwright-core';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export function chromiumPath() {
  if (process.env.CHROMIUM_PATH) return process.env.CHROMIUM_PATH;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {
      // not on PATH under this name
    }
  }
  throw new Error('no chromium on PATH; set CHROMIUM_PATH');
}

export async function launch() {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  // Chromium refuses to start as root inside its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

// The built stand-in service on free loopback ports with a database of its own.
export async function startService(binary) {
  const dir = mkdtempSync(join(tmpdir(), 'ludex-pages-'));
  const child = spawn(binary, ['--port', '0', '--db', join(dir, 'service.db')],
                      { stdio: ['ignore', 'pipe', 'pipe'] });
  const addresses = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('service did not start: ' + text)), 15000);
    const read = (chunk) => {
      text += chunk;
      const m = /listening on (\S+) \(admin (\S+)\)/.exec(text);
      // Admin requests carry the token the service prints at start-up.
      const token = /admin token (\S+)/.exec(text);
      if (m && token) {
        clearTimeout(timer);
        resolve({ base: m[1], admin: m[2], adminHeaders: { Authorization: 'Bearer ' + token[1] } });
      }
    };
    child.stdout.on('data', read);
    child.stderr.on('data', read);
    child.on('exit', (code) => reject(new Error('service ended with ' + code + ': ' + text)));
  });
  return {
    ...addresses,
    async stop() {
      child.kill('SIGTERM');
      await new Promise((r) => child.once('exit', r));
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

// The anchor the page navigated to, once it is there.
export async function anchorOf(page, prefix) {
  await page.waitForFunction((p) => window.location.hash.startsWith(p), prefix);
  return page.evaluate(() => window.location.hash);
}
