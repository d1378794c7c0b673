import { useEffect, useState } from 'react';
import { Route, Routes, useLocation, useNavigate } from 'react-router';
import { nativeApi } from '../api/nativeApi';
import { HomePage } from '../pages/home/HomePage';
import { SettingsPage } from '../pages/setup/SettingsPage';
import { AppLayout } from './AppLayout';

export function App() {
  const [ready, setReady] = useState(false);
  const navigate = useNavigate();
  const { pathname } = useLocation();

  // Asked once: a key that stops working later is reported by the page whose command failed.
  useEffect(() => {
    let cancelled = false;
    const startPath = pathname;
    nativeApi
      .hasApiKey()
      .then(
        (hasKey) => {
          if (!cancelled && !hasKey && startPath !== '/setup') {
            navigate('/setup', { replace: true });
          }
        },
        () => {},
      )
      .finally(() => {
        if (!cancelled) setReady(true);
      });
    return () => {
      cancelled = true;
    };
    // Runs at mount only; later navigation is not guarded.
  }, []);

  if (!ready) {
    return <div className="flex h-full items-center justify-center text-text-dim">chargement…</div>;
  }
  // No catch-all: an unknown path draws nothing, not even the header.
  return (
    <Routes>
      <Route element={<AppLayout />}>
        <Route index element={<HomePage />} />
        <Route path="/setup" element={<SettingsPage />} />
        <Route path="/p/:gameName/:tagLine" />
        <Route path="/p/:gameName/:tagLine/coplayers" />
        <Route path="/p/:gameName/:tagLine/champions" />
        <Route path="/p/:gameName/:tagLine/lp-gains" />
        <Route path="/p/:gameName/:tagLine/live" />
        <Route path="/m/:matchId" />
      </Route>
    </Routes>
  );
}
