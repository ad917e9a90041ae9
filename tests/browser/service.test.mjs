// The stand-in service's pages: the marketplace for a device, checkout that spends coins, the
// anchors the SDK listens for, the sign-in pages and the privacy policy.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { createHmac } from 'node:crypto';
import { launch, startService, anchorOf } from './browser.mjs';

// The development application of the stand-in service.
const APP_KEY = 'pondaro-dev';
const APP_SECRET = 'b720c6fc5cbb678e853807b78eaf783c44e947b9';

let browser;
let service;
before(async () => {
  browser = await launch();
  service = await startService(process.env.LUDEX_SERVICE_BINARY);
});
after(async () => {
  await browser?.close();
  await service?.stop();
});

async function state() {
  return (await fetch(service.admin + '/admin/state', { headers: service.adminHeaders })).json();
}

// A device issued through the signed initialize request, with coins granted by the admin.
async function deviceWithCoins(coins) {
  const body = JSON.stringify({ app_key: APP_KEY, model: 'Browser', os: 'Test', app_name: 'Pages',
                                app_version: '1', language: 'en', country: 'US', state: 1 });
  const signature = createHmac('sha256', APP_KEY + APP_SECRET + '1').update(body).digest('base64');
  const init = await fetch(service.base + '/api/sdk/1/initialize', {
    method: 'POST', headers: { 'Content-Type': 'application/json', Signature: signature }, body });
  const device = (await init.json()).device_key;
  assert.ok(device);
  const grant = await fetch(service.admin + '/admin/wallet', {
    method: 'POST', headers: service.adminHeaders, body: JSON.stringify({ device_key: device, coins }) });
  assert.equal(grant.status, 200);
  return device;
}

test('the marketplace shows the balance, buys an offer and sends the anchors', async () => {
  const device = await deviceWithCoins(250);
  const page = await browser.newPage();
  await page.goto(`${service.base}/marketplace?device=${device}&language=en`);
  assert.equal(await page.locator('#coins').textContent(), '250');
  assert.equal(await page.locator('button[data-offer="gift-card-5"]').isDisabled(), true);
  await page.click('button[data-offer="coffee"]');
  await page.waitForSelector('#bought');
  assert.equal(await page.locator('#bought').textContent(), 'You bought: Coffee voucher');
  assert.equal(await page.locator('#coins').textContent(), '130');
  const after = await state();
  assert.equal(after.devices.find((d) => d.device_key === device).coins, 130);
  await page.evaluate(() => lx.marketplace.setCoins(60));
  await page.click('#back');
  assert.equal(await anchorOf(page, '#backclose'), '#backclose-coins60');
  await page.close();
});

test('page links send sync, menu and login anchors', async () => {
  const device = await deviceWithCoins(0);
  const page = await browser.newPage();
  await page.goto(`${service.base}/marketplace?device=${device}&language=es`);
  for (const id of ['sync', 'menu', 'logingoogle', 'logout']) {
    await page.click('#' + id);
    assert.equal(await anchorOf(page, '#' + id), '#' + id);
  }
  assert.equal(await page.evaluate(() => typeof lx.marketplace.clearIntercept), 'function');
  await page.close();
});

test('hostile query values stay text on the page', async () => {
  const page = await browser.newPage();
  const res = await page.goto(`${service.base}/marketplace?device=%3Cscript%3Ealert(1)%3C/script%3E`);
  assert.equal(res.status(), 404);
  assert.equal(await page.locator('script:has-text("alert(1)")').count(), 0);
  await page.close();
});

test('sign-in and privacy pages', async () => {
  const page = await browser.newPage();
  await page.goto(`${service.base}/login/google?device=abc&gamer=true&sdk=true&country=MX`);
  await page.fill('#email', 'farmer@example.test');
  await page.click('#signin');
  assert.match(await page.locator('#result').textContent(), /Signed in with google as farmer@example.test/);
  const refused = await page.goto(`${service.base}/login/magic?device=abc&magic=m&signature=bad&country=US&language=en`);
  assert.equal(refused.status(), 403);
  await page.goto(`${service.base}/legal/raw/privacy`);
  assert.equal(await page.locator('h1').textContent(), 'Ludex privacy policy');
  await page.close();
});
