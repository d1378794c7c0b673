import { renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { useSequenceGuard } from '../../hooks/useSequenceGuard';

describe('useSequenceGuard', () => {
  it('keeps a ticket current until its key changes, a newer one begins on its channel, or unmount', () => {
    const view = renderHook(({ player, season }) => useSequenceGuard(player, season), {
      initialProps: { player: 'A', season: null as string | null },
    });
    const guard = view.result.current;
    const profile = guard.begin('profile');
    const sections = guard.begin('sections');
    expect([profile.current(), sections.current()]).toEqual([true, true]);

    // Another channel does not supersede; the same channel does.
    const again = guard.begin('profile');
    expect([profile.current(), sections.current(), again.current()]).toEqual([false, true, true]);

    // A redraw with the same key keeps tickets; a new key drops them, even when it comes back.
    view.rerender({ player: 'A', season: null });
    expect(again.current()).toBe(true);
    view.rerender({ player: 'A', season: 'S1' });
    expect([again.current(), sections.current()]).toEqual([false, false]);
    view.rerender({ player: 'A', season: null });
    expect(again.current()).toBe(false);
    expect(view.result.current).toBe(guard);

    const last = guard.begin('profile');
    expect(last.current()).toBe(true);
    view.unmount();
    expect(last.current()).toBe(false);
  });
});
