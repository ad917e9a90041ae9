// The offline set-up page rendered by the SDK: choosing a market and an age sends the exact
// set-up anchor; the page speaks the market's language.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';
import { join } from 'node:path';
import { launch, anchorOf } from './browser.mjs';

const pages = process.env.LUDEX_PAGE_EXPORT;
let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

async function open(name) {
  const page = await browser.newPage({ viewport: { width: 400, height: 800 } });
  await page.goto(pathToFileURL(join(pages, name)).href);
  return page;
}

test('the device market is chosen and speaks its language', async () => {
  const page = await open('offline-MX.html');
  assert.equal(await page.locator('input[value="MX"]').isChecked(), true);
  assert.equal(await page.locator('h1').textContent(), 'Bienvenido a Ludex');
  assert.equal(await page.locator('.lead').innerHTML(), 'El mercardo de recompensas<br>para gamers!');
  await page.click('#legalAge');
  assert.equal(await anchorOf(page, '#setupcomplete'), '#setupcomplete-countryMX-languagees-age18');
  await page.close();
});

test('choosing another market switches language and anchor', async () => {
  const page = await open('offline-MX.html');
  await page.click('label:has(input[value="BR"])');
  assert.equal(await page.locator('h1').textContent(), 'Bem-vindo ao Ludex');
  await page.click('#legalAge');
  assert.equal(await anchorOf(page, '#setupcomplete'), '#setupcomplete-countryBR-languagept-age18');
  await page.close();
});

test('an age under the limit completes nothing and says why', async () => {
  const page = await open('offline-MX.html');
  await page.click('#ageNotListed');
  assert.equal(await page.locator('#restricted').isVisible(), true);
  assert.equal(await page.evaluate(() => window.location.hash), '');
  await page.click('#back');
  assert.equal(await anchorOf(page, '#backclose'), '#backclose');
  await page.close();
});

test('a country without a market hears that it is coming soon', async () => {
  const page = await open('offline-FR.html');
  assert.equal((await page.locator('#soon').textContent()).trim(), 'Coming soon to your country!');
  assert.equal(await page.locator('input[name="market"]').count(), 0);
  await page.evaluate(() => lx.marketplace.setCoins(77));
  assert.equal(await page.locator('#coins').textContent(), '77');
  await page.close();
});
