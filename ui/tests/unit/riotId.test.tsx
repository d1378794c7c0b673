import { fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it } from 'vitest';
import { RiotIdInput, RiotIdMessages } from '../../components/RiotIdInput';
import { shortenName } from '../../components/RiotIdText';
import {
  formatRiotId,
  normalizeTag,
  splitRiotId,
  validateGameName,
  validateRiotId,
  validateTagLine,
} from '../../lib/riotId';

describe('Riot ID rules', () => {
  it.each([
    ['Faker', null],
    ['  Abc  ', null],
    ['', 'Nom requis'],
    ['   ', 'Nom requis'],
    ['ab', 'Minimum 3 caractères'],
    ['a'.repeat(16), null],
    ['a'.repeat(17), 'Maximum 16 caractères'],
    // Counted in UTF-16 units: eight astral characters are 16 units, nine are 18.
    ['😀'.repeat(8), null],
    ['😀'.repeat(9), 'Maximum 16 caractères'],
    ['ab  cd', "Pas d'espaces consécutifs"],
    ['ab \tcd', "Pas d'espaces consécutifs"],
    ['ab\u00a0\u00a0cd', "Pas d'espaces consécutifs"],
    ['ab\tcd', 'Caractères de contrôle interdits'],
    ['ab\u007fcd', 'Caractères de contrôle interdits'],
    // The native side refuses C1 controls; the page lets them through.
    ['ab\u0085cd', null],
    ['Été Joueur', null],
  ])('name %j → %s', (name, message) => {
    expect(validateGameName(name)?.message ?? null).toBe(message);
  });

  it.each([
    ['EUW', null],
    ['#euw', null],
    [' #EUW1 ', null],
    ['', 'Tag requis'],
    ['#', 'Tag requis'],
    ['EU', 'Minimum 3 caractères'],
    ['EUW123', 'Maximum 5 caractères'],
    ['##EUW', 'Lettres et chiffres uniquement'],
    ['E W1', 'Lettres et chiffres uniquement'],
    ['ÉUW', 'Lettres et chiffres uniquement'],
  ])('tag %j → %s', (tag, message) => {
    expect(validateTagLine(tag)?.message ?? null).toBe(message);
  });

  it('combines both parts', () => {
    expect(validateRiotId('', '')).toEqual({
      valid: false,
      nameError: 'Nom requis',
      tagError: 'Tag requis',
    });
    expect(validateRiotId('Abc', 'EUW')).toEqual({ valid: true, nameError: null, tagError: null });
    expect(validateRiotId('Abc', 'E')).toMatchObject({ valid: false, nameError: null });
  });

  it('splits, normalises and formats', () => {
    expect(splitRiotId(' a b #c# ')).toEqual({ name: ' a b ', tag: 'c# ' });
    expect(splitRiotId('abc')).toBeNull();
    expect(normalizeTag('  ##ab ')).toBe('#ab');
    expect(formatRiotId('  Hide on bush ', '#kr1')).toBe('Hide on bush#KR1');
  });
});

function Harness({ onChange }: { onChange?: (v: { name: string; tag: string }) => void }) {
  const [value, setValue] = useState({ name: '', tag: '' });
  return (
    <>
      <RiotIdInput
        name={value.name}
        tag={value.tag}
        onChange={(v) => {
          onChange?.(v);
          setValue(v);
        }}
      />
      <RiotIdMessages name={value.name} tag={value.tag} className="" />
    </>
  );
}

describe('RiotIdInput', () => {
  it('hands a pasted Riot ID to the tag field and moves the focus there at once', () => {
    render(<Harness />);
    const name = screen.getByPlaceholderText('Nom') as HTMLInputElement;
    const tag = screen.getByPlaceholderText('TAG') as HTMLInputElement;
    name.focus();
    fireEvent.change(name, { target: { value: 'Some One#euw' } });
    expect(name.value).toBe('Some One');
    // Shown upper-case by its style; the value stays as typed until the tag field is edited.
    expect(tag.value).toBe('euw');
    expect(tag).toHaveClass('uppercase');
    expect(document.activeElement).toBe(tag);
  });

  it('upper-cases the tag and drops one leading #', () => {
    render(<Harness />);
    const tag = screen.getByPlaceholderText('TAG') as HTMLInputElement;
    fireEvent.change(tag, { target: { value: '#abc' } });
    expect(tag.value).toBe('ABC');
  });

  it('shows messages only for parts that are not empty', () => {
    render(<Harness />);
    expect(screen.queryByText(/^Nom :|^Tag :/)).toBeNull();
    fireEvent.change(screen.getByPlaceholderText('Nom'), { target: { value: 'ab' } });
    expect(screen.getByText('Nom : Minimum 3 caractères')).toBeInTheDocument();
    expect(screen.queryByText(/^Tag :/)).toBeNull();
    fireEvent.change(screen.getByPlaceholderText('TAG'), { target: { value: 'a b' } });
    expect(screen.getByText('Tag : Lettres et chiffres uniquement')).toBeInTheDocument();
  });

  it('leaves one # of a pasted tag that starts with two, which validation then drops', () => {
    render(<Harness />);
    fireEvent.change(screen.getByPlaceholderText('Nom'), { target: { value: 'Abcd###euw' } });
    const tag = screen.getByPlaceholderText('TAG') as HTMLInputElement;
    expect(tag.value).toBe('#euw');
    expect(screen.queryByText(/^Tag :/)).toBeNull();
    expect(formatRiotId('Abcd', tag.value)).toBe('Abcd#EUW');
  });

  it('limits the fields to 22 and 5 units', () => {
    render(<Harness />);
    expect(screen.getByPlaceholderText('Nom')).toHaveAttribute('maxLength', '22');
    expect(screen.getByPlaceholderText('TAG')).toHaveAttribute('maxLength', '5');
  });
});

describe('shortenName', () => {
  // Ten pixels a character.
  const width = (text: string) => [...text].length * 10;
  it.each([
    ['Zoé Éclair', 100, 'Zoé Éclair'],
    ['WWWWWWWWWWWWWWWW', 85, 'WWWWWWW…'],
    // No blank between the name's end and "…".
    ['Zoé Éclair', 55, 'Zoé…'],
    ['Zoé Éclair', 5, 'Z…'],
    // A character outside the Basic Multilingual Plane is never split.
    ['𝔸𝔹ℂ𝔻𝔼', 35, '𝔸𝔹…'],
  ])('fits %s in %i px as "%s"', (name, room, shown) => {
    expect(shortenName(name, room, width)).toBe(shown);
  });
});
