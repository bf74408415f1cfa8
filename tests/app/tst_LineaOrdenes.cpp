// The exports and the readings import from the command line: the real program,
// started as a separate process on a data folder, with no display at all.

#include "EntornoPrueba.h"
#include "Ficheros.h"
#include "MensajesGrabados.h"
#include "Pulsaciones.h"
#include "app/Arranque.h"
#include "cad/ExportacionCad.h"
#include "controls/BarraFiles.h"
#include "core/Globales.h"
#include "core/Parametros.h"
#include "records/AccesoDatos.h"
#include "records/BaseDatos.h"
#include "works/frmFicha.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace corvela;

namespace {

struct Salida
{
    int codigo = -1;
    QString normal;
    QString errores;
};

// Without DISPLAY, WAYLAND_DISPLAY or a platform: a window would end the program.
Salida Ejecutar(const QString& carpetaDatos, const QStringList& argumentos)
{
    QProcess programa;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        entorno.remove(QString::fromLatin1(variable));
    programa.setProcessEnvironment(entorno);
    programa.start(QStringLiteral(CORVELA_PROGRAMA), QStringList{QStringLiteral("--datos"), carpetaDatos} + argumentos);
    if (!programa.waitForFinished(60000))
        return {};
    return {programa.exitStatus() == QProcess::NormalExit ? programa.exitCode() : -1,
            QString::fromUtf8(programa.readAllStandardOutput()), QString::fromUtf8(programa.readAllStandardError())};
}

// The test's database for the child: on a server it is named, since the child reads
// the settings of the data folder, which name none.
Salida EnSuBase(const pruebas::EntornoPrueba& entorno, QStringList argumentos)
{
    if (pruebas::EnServidor())
        argumentos << QStringLiteral("--base-datos") << entorno.TextoDestino();
    return Ejecutar(entorno.Carpeta(), argumentos);
}

// Names the test's server in the settings, as an office's copy is set up.
void ServidorEnParametros(const pruebas::EntornoPrueba& entorno)
{
    QVERIFY(GrabarParametro(QStringLiteral("MotorBD"), QStringLiteral("PostgreSQL")));
    QVERIFY(GrabarParametro(QStringLiteral("BaseBD"), entorno.Destino().base));
}

QByteArray Leer(const QString& ruta)
{
    QFile fichero(ruta);
    return fichero.open(QIODevice::ReadOnly) ? fichero.readAll() : QByteArray();
}

int Puntos(int estacion)
{
    return pruebas::Consultar(QStringLiteral("SELECT COUNT(*) FROM B_PUNTOS WHERE CODOBRA = 5 AND CODEST = ?"),
                              {estacion})
        .toInt();
}

void Escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile fichero(ruta);
    QVERIFY(fichero.open(QIODevice::WriteOnly));
    fichero.write(bytes);
}

// Work 5: station 1 with three observed points, station 2 empty.
void PrepararObra()
{
    pruebas::InsertarObra(5, QStringLiteral("Muñoz"));
    EjecutarAccion(QStringLiteral("INSERT INTO B_ESTACIONES (CODOBRA, CODEST, DESCEST, ALTAPAR, COORDX, COORDY, "
                                  "COORDZ) VALUES (5, 1, 'Base', 1.5, 1000, 2000, 100), (5, 2, 'Vacía', 1.5, 1000, "
                                  "2000, 100)"));
    EjecutarAccion(QStringLiteral("INSERT INTO B_PUNTOS (CODOBRA, CODEST, CODPUNTO, RESENA, LECTMED, LECTSUP, "
                                  "LECTINF, ANGHOR, ANGVER, DISTAN, CC1, CC2, CC3) VALUES "
                                  "(5, 1, 1, 'POZO', 1.5, 1.6, 1.4, 50, 100, 20, 1014.1421, 2014.1421, 100), "
                                  "(5, 1, 2, 'EJE CALLE', 1.5, 1.6, 1.4, 150, 100, 20, 1014.1421, 1985.8579, 100), "
                                  "(5, 1, 3, '', 1.5, 1.6, 1.4, 250, 99.5, 19.99, 985.8650, 1985.8650, 100.157)"));
}

// A value as text that tells NULL, a text and a number apart, the number to its last bit.
QString Exacto(const QVariant& valor)
{
    if (valor.isNull())
        return QStringLiteral("NULL");
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(valor.toDouble(), 'g', 17);
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(valor.toLongLong());
    default:
        return u'\'' + valor.toString() + u'\'';
    }
}

// Every row of the open database's works, stations and points, every column by its name.
QStringList Filas()
{
    QStringList filas;
    for (const char* tabla : {"B_OBRAS ORDER BY CODOBRA", "B_ESTACIONES ORDER BY CODOBRA, CODEST",
                              "B_PUNTOS ORDER BY CODOBRA, CODEST, CODPUNTO"}) {
        QSqlQuery q(BaseDatos());
        if (!q.exec(QStringLiteral("SELECT * FROM ") + QLatin1String(tabla)))
            return {QStringLiteral("no se pudo leer ") + QLatin1String(tabla)};
        while (q.next()) {
            QStringList columnas;
            for (int i = 0; i < q.record().count(); ++i)
                columnas << q.record().fieldName(i).toUpper() + u'=' + Exacto(q.value(i));
            columnas.sort();
            filas << QLatin1String(tabla).left(12) + columnas.join(u' ');
        }
    }
    return filas;
}

// A local database as a surveyor brings it: accented texts, numbers that only
// an exact copy keeps, and stations and points with no numbers at all.
void CrearBaseLocal(const QString& ruta)
{
    pruebas::MensajesGrabados crear;
    crear.Responder(Respuesta::Si);
    QCOMPARE(AbrirBaseDatos(ruta), Apertura::Abierta);
    const QVariant nulo(QMetaType::fromType<double>());
    const QString vacio(QLatin1String("")); // the texts are never NULL
    const QString obra = QStringLiteral("INSERT INTO B_OBRAS (CODOBRA, PROPIETARIO, DESCOBRA, POBLACION) "
                                        "VALUES (?, ?, ?, ?)");
    QVERIFY(EjecutarAccion(
        obra, {1, QStringLiteral("Muñoz O'Brien"), QStringLiteral("Finca «Los Olivos»"), QStringLiteral("Ávila")}));
    QVERIFY(EjecutarAccion(obra, {2, QStringLiteral("Ibáñez Núñez"), vacio, QStringLiteral("Écija")}));
    QVERIFY(EjecutarAccion(obra, {10000, QStringLiteral("ÇÑÜ"), QStringLiteral("Obra de cinco cifras"), vacio}));
    const QString estacion = QStringLiteral("INSERT INTO B_ESTACIONES VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    QVERIFY(EjecutarAccion(
        estacion, {1, 1, QStringLiteral("Base Ñ-1"), QStringLiteral("12/03/2024"), 1.55, 1000.25, 2000.5, 99.75}));
    QVERIFY(EjecutarAccion(estacion, {1, 2, QStringLiteral("Sin coordenadas"), vacio, nulo, nulo, nulo, nulo}));
    QVERIFY(EjecutarAccion(estacion, {2, 1, QStringLiteral("Eje 'C'"), vacio, 0.1 + 0.2, 1.0 / 3.0, -99999.999, 1e-9}));
    QVERIFY(EjecutarAccion(estacion, {10000, 7, vacio, vacio, 1.5, 0.0, 0.0, 0.0}));
    const QString punto = QStringLiteral("INSERT INTO B_PUNTOS VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    QVERIFY(EjecutarAccion(punto, {1, QStringLiteral("muro"), 1.5, 1.85, 1.15, 50.0, 95.0, 69.57, 1049.19341876715,
                                   2049.19341876715, 105.525277743789, QStringLiteral("señal"), 1, 1}));
    QVERIFY(EjecutarAccion(
        punto, {2, QStringLiteral("árbol"), nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, vacio, 1, 1}));
    QVERIFY(EjecutarAccion(punto, {1, vacio, 0.1, 0.7, 2.0 / 3.0, 399.9999999999999, 100.0, 1e-300, 123456.78901234567,
                                   -0.5, 5e300, QStringLiteral("«nota»"), 2, 1}));
    QVERIFY(EjecutarAccion(punto, {9999, QStringLiteral("último"), 1.5, 1.6, 1.4, 0.0, 100.0, 20.0, 1000.0, 2020.0,
                                   100.0, vacio, 10000, 7}));
    QVERIFY(EjecutarAccion(punto, {3, QStringLiteral("pozo"), 1.5, 1.6, 1.4, 250.0, 99.5, 19.99, 985.865, 1985.865,
                                   100.157, vacio, 1, 1}));
    CerrarBaseDatos();
}

// The works card shown over the splash window, once the start-up hands over.
frmFicha* FichaMostrada()
{
    for (QWidget* ventana : QApplication::topLevelWidgets()) {
        if (auto* ficha = qobject_cast<frmFicha*>(ventana); ficha && ficha->isVisible())
            return ficha;
    }
    return nullptr;
}

} // namespace

class tst_LineaOrdenes : public QObject
{
    Q_OBJECT

private slots:
    // The script from the command line is the one "Generar en AUTOCAD" writes for
    // the same scale and drawing name; the other formats are written and counted.
    void exportaSinVentanas()
    {
        pruebas::EntornoPrueba entorno;
        PrepararObra();
        pruebas::MensajesGrabados mensajes;
        mensajes.Teclear(QStringLiteral("0.02"));
        mensajes.Teclear(QStringLiteral("PLANO5"));
        const QString desdeFicha = entorno.Ruta(QStringLiteral("ficha.scr"));
        QVERIFY(CrearScript(QStringLiteral("5"), desdeFicha));

        const QString porLinea = entorno.Ruta(QStringLiteral("PLANO5.scr"));
        Salida salida =
            EnSuBase(entorno, {QStringLiteral("--exportar"), QStringLiteral("scr"), QStringLiteral("--escala"),
                               QStringLiteral("0.02"), QStringLiteral("5"), porLinea});
        QCOMPARE(salida.codigo, 0);
        QVERIFY(salida.normal.contains(QStringLiteral("PLANO5.scr")));
        QCOMPARE(Leer(porLinea), Leer(desdeFicha));

        const QString dxf = entorno.Ruta(QStringLiteral("obra.dxf"));
        salida = EnSuBase(entorno, {QStringLiteral("--exportar=dxf"), QStringLiteral("5"), dxf});
        QCOMPARE(salida.codigo, 0);
        QVERIFY2(salida.normal.contains(QStringLiteral("3 puntos")), qPrintable(salida.normal));
        QVERIFY(Leer(dxf).contains("AC1009"));

        const QString csv = entorno.Ruta(QStringLiteral("puntos.csv"));
        salida = EnSuBase(entorno, {QStringLiteral("--exportar"), QStringLiteral("csv"), QStringLiteral("--separador"),
                                    QStringLiteral("coma"), QStringLiteral("5"), csv});
        QCOMPARE(salida.codigo, 0);
        QVERIFY2(salida.normal.contains(QStringLiteral("3 filas escritas")), qPrintable(salida.normal));
        QVERIFY(Leer(csv).contains("1-2,1985.8579,1014.1421,100,EJE CALLE"));
    }

    // The field book exported and imported into the empty station stores the same
    // readings; a file with a bad row imports nothing and says which row.
    void importaLecturas()
    {
        pruebas::EntornoPrueba entorno;
        PrepararObra();
        const QString libreta = entorno.Ruta(QStringLiteral("libreta.csv"));
        QCOMPARE(EnSuBase(entorno,
                          {QStringLiteral("--exportar"), QStringLiteral("csv-libreta"), QStringLiteral("5"), libreta})
                     .codigo,
                 0);
        Salida salida = EnSuBase(
            entorno, {QStringLiteral("--importar-lecturas"), QStringLiteral("5"), QStringLiteral("2"), libreta});
        QCOMPARE(salida.codigo, 0);
        QVERIFY2(salida.normal.contains(QStringLiteral("3 lecturas importadas")), qPrintable(salida.normal));
        QCOMPARE(Puntos(2), 3);
        const QString columnas = QStringLiteral("CODPUNTO, RESENA, LECTMED, LECTSUP, LECTINF, ANGHOR, ANGVER");
        for (int punto = 1; punto <= 3; ++punto) {
            for (const QString& columna : columnas.split(QStringLiteral(", "))) {
                const QString sql =
                    QStringLiteral("SELECT %1 FROM B_PUNTOS WHERE CODOBRA = 5 AND CODEST = ? AND CODPUNTO = ?")
                        .arg(columna);
                QCOMPARE(pruebas::Consultar(sql, {2, punto}), pruebas::Consultar(sql, {1, punto}));
            }
        }

        const QString mala = entorno.Ruta(QStringLiteral("mala.csv"));
        Escribir(mala, "Punto;Rese\xc3\xb1"
                       "a;Media;Superior;Inferior;Angulo H.;A. Vert.;Notas\r\n"
                       "10;A;1,5;1,6;1,4;10;100;\r\n"
                       "11;B;1,5;1,4;1,6;10;100;\r\n");
        salida =
            EnSuBase(entorno, {QStringLiteral("--importar-lecturas"), QStringLiteral("5"), QStringLiteral("2"), mala});
        QCOMPARE(salida.codigo, 1);
        QVERIFY2(salida.errores.contains(QStringLiteral("línea 3")), qPrintable(salida.errores));
        QCOMPARE(Puntos(2), 3);
    }

    void fallaConClaridad_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("obra que no existe")
            << QStringList{"--exportar", "dxf", "77", "x.dxf"} << QStringLiteral("No existe la OBRA 77");
        QTest::newRow("formato desconocido")
            << QStringList{"--exportar", "pdf", "5", "x.pdf"} << QStringLiteral("Formato desconocido");
        QTest::newRow("carpeta que no existe")
            << QStringList{"--exportar", "csv", "5", "/no/existe/x.csv"} << QStringLiteral("No se pudo escribir");
        QTest::newRow("estación que no existe")
            << QStringList{"--importar-lecturas", "5", "9", "x.csv"} << QStringLiteral("No existe la ESTACIÓN 9");
        QTest::newRow("fichero que no existe")
            << QStringList{"--importar-lecturas", "5", "2", "/no/existe.csv"} << QStringLiteral("/no/existe.csv");
        QTest::newRow("faltan argumentos") << QStringList{"--exportar", "dxf", "5"} << QStringLiteral("Uso:");
        QTest::newRow("opción desconocida")
            << QStringList{"--exportar", "dxf", "--sin-esto", "5", "x.dxf"} << QStringLiteral("sin-esto");
    }

    void fallaConClaridad()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, motivo);
        pruebas::EntornoPrueba entorno;
        PrepararObra();
        const Salida salida = EnSuBase(entorno, argumentos);
        QCOMPARE(salida.codigo, 1);
        QVERIFY2(salida.errores.contains(motivo), qPrintable(salida.errores));
        QCOMPARE(Puntos(2), 0);
    }

    // A drawing's scale does not concern the CSV files, whatever the script's prompt stored;
    // Qt's own options still reach Qt when the windows open.
    void opcionesAjenas()
    {
        pruebas::EntornoPrueba entorno;
        PrepararObra();
        QVERIFY(GrabarParametro(QStringLiteral("Escala"), QStringLiteral("1:500")));
        const QString csv = entorno.Ruta(QStringLiteral("puntos.csv"));
        const Salida salida =
            EnSuBase(entorno, {QStringLiteral("--exportar"), QStringLiteral("csv"), QStringLiteral("5"), csv});
        QCOMPARE(salida.codigo, 0);
        QVERIFY(QFile::exists(csv));
        const Salida ventanas = EnSuBase(
            entorno, {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--comprobar")});
        QVERIFY2(ventanas.codigo == 0, qPrintable(ventanas.errores));
        QVERIFY(ventanas.normal.contains(QStringLiteral("Ficha de Clientes")));
    }

    // The help needs no display either, and names every argument.
    void ayudaSinPantalla()
    {
        QTemporaryDir vacia;
        const Salida salida = Ejecutar(vacia.path(), {QStringLiteral("--help")});
        QCOMPARE(salida.codigo, 0);
        for (const char* texto : {"--exportar", "--importar-lecturas", "--base-datos", "--copiar-al-servidor", "OBRA",
                                  "ESTACION", "FICHERO"})
            QVERIFY2(salida.normal.contains(QLatin1String(texto)), texto);
        QCOMPARE(QDir(vacia.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // Without a database nothing is created: the question is answered no.
    void sinBaseDatosNoCrea()
    {
        QTemporaryDir vacia;
        const Salida salida = Ejecutar(vacia.path(), {QStringLiteral("--exportar"), QStringLiteral("dxf"),
                                                      QStringLiteral("5"), vacia.filePath(QStringLiteral("x.dxf"))});
        QCOMPARE(salida.codigo, 1);
        QVERIFY2(salida.errores.contains(QStringLiteral("sin ventanas no se crea ninguna")),
                 qPrintable(salida.errores));
        QVERIFY(!salida.errores.contains(QStringLiteral("¿")));
        QVERIFY(!QFile::exists(vacia.filePath(QStringLiteral("Corvelax.db"))));
        QVERIFY(!QFile::exists(vacia.filePath(QStringLiteral("x.dxf"))));
        if (!pruebas::EnServidor())
            return;

        // Nor are the tables made in an empty server database.
        pruebas::EntornoPrueba sinTablas(QStringLiteral("es_ES"), false);
        const Salida servidor = EnSuBase(sinTablas, {QStringLiteral("--exportar"), QStringLiteral("dxf"),
                                                     QStringLiteral("5"), sinTablas.Ruta(QStringLiteral("x.dxf"))});
        QCOMPARE(servidor.codigo, 1);
        QVERIFY2(servidor.errores.contains(QStringLiteral("no tiene las tablas")), qPrintable(servidor.errores));
        pruebas::MensajesGrabados mensajes;
        mensajes.Responder(Respuesta::No);
        QCOMPARE(AbrirBaseDatos(sinTablas.Destino()), Apertura::NoCreada);
    }

    void baseDatosQueNoLoEs_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        const QStringList exportar{"--exportar", "csv", "5", "x.csv", "--base-datos"};
        const QStringList ventanas{"-platform", "offscreen", "--comprobar", "--base-datos"};
        QTest::newRow("otro motor, sin ventanas") << exportar + QStringList{"mysql://servidor/obras"};
        QTest::newRow("otro motor, con ventanas") << ventanas + QStringList{"mysql://servidor/obras"};
        QTest::newRow("con contraseña") << exportar + QStringList{"postgresql://ana:secreta@servidor/obras"};
        QTest::newRow("una ruta") << ventanas + QStringList{"/datos/Corvelax.db"};
        QTest::newRow("vacía") << ventanas + QStringList{""};
    }

    // A text that names no database ends the run with the reason before anything
    // is opened or made; a password typed in it is never repeated.
    void baseDatosQueNoLoEs()
    {
        QFETCH(QStringList, argumentos);
        QTemporaryDir vacia;
        const Salida salida = Ejecutar(vacia.path(), argumentos);
        QCOMPARE(salida.codigo, 1);
        QVERIFY2(salida.errores.contains(QStringLiteral("postgresql://[usuario@][servidor][:puerto][/base]")),
                 qPrintable(salida.errores));
        QVERIFY(!(salida.normal + salida.errores).contains(QStringLiteral("secreta")));
        QCOMPARE(QDir(vacia.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // The settings choose the database, with the windows and without them;
    // --base-datos chooses another for one run.
    void parametrosYLineaEligenLaBase()
    {
        pruebas::EntornoPrueba entorno;
        PrepararObra();
        const QString csv = entorno.Ruta(QStringLiteral("puntos.csv"));
        const QStringList exportar{QStringLiteral("--exportar"), QStringLiteral("csv"), QStringLiteral("5"), csv};
        const QStringList ventanas{QStringLiteral("-platform"), QStringLiteral("offscreen"),
                                   QStringLiteral("--comprobar")};
        const QStringList local{QStringLiteral("--base-datos"), QStringLiteral("sqlite")};
        if (pruebas::EnServidor()) {
            ServidorEnParametros(entorno);
            const Salida ficha = Ejecutar(entorno.Carpeta(), ventanas);
            QVERIFY2(ficha.codigo == 0, qPrintable(ficha.errores));
            QVERIFY2(ficha.normal.startsWith(QStringLiteral("Ficha de Clientes\n")), qPrintable(ficha.normal));
            QVERIFY2(ficha.normal.contains(QRegularExpression(QStringLiteral("base de datos: PostgreSQL \\S+/") +
                                                              entorno.Destino().base + u'\n')),
                     qPrintable(ficha.normal));
            const Salida servidor = Ejecutar(entorno.Carpeta(), exportar);
            QVERIFY2(servidor.normal.contains(QStringLiteral("3 filas escritas")), qPrintable(servidor.errores));
            // The folder has no file of its own, and none is made for one run.
            const Salida sinFichero = Ejecutar(entorno.Carpeta(), exportar + local);
            QCOMPARE(sinFichero.codigo, 1);
            QVERIFY2(sinFichero.errores.contains(QStringLiteral("sin ventanas no se crea ninguna")),
                     qPrintable(sinFichero.errores));
            return;
        }
        // Settings that name a server out of reach: the run fails, and the line keeps to the file.
        QVERIFY(GrabarParametro(QStringLiteral("MotorBD"), QStringLiteral("PostgreSQL")));
        QVERIFY(GrabarParametro(QStringLiteral("ServidorBD"), entorno.Ruta(QStringLiteral("sin-servidor"))));
        const Salida fuera = Ejecutar(entorno.Carpeta(), exportar);
        QCOMPARE(fuera.codigo, 1);
        QVERIFY(!fuera.errores.isEmpty());
        QVERIFY(!QFile::exists(csv));
        const Salida fichero = Ejecutar(entorno.Carpeta(), exportar + local);
        QVERIFY2(fichero.normal.contains(QStringLiteral("3 filas escritas")), qPrintable(fichero.errores));
        const Salida ficha = Ejecutar(entorno.Carpeta(), ventanas + local);
        QVERIFY2(ficha.normal.contains(QStringLiteral("base de datos: ") + entorno.Ruta(QStringLiteral("Corvelax.db"))),
                 qPrintable(ficha.normal + ficha.errores));
    }

    void copiaRechazada_data()
    {
        QTest::addColumn<bool>("conFichero");
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("sin base local") << false << QStringList{"--base-datos", "postgresql:///obras"}
                                        << QStringLiteral("No existe la base de datos local");
        QTest::newRow("a un fichero") << true << QStringList{"--base-datos", "sqlite"}
                                      << QStringLiteral("La copia va a un servidor PostgreSQL");
        QTest::newRow("parámetros de SQLite") << true << QStringList() << QStringLiteral("La copia va a un servidor");
        QTest::newRow("servidor inalcanzable")
            << true << QStringList{"--base-datos", "postgresql://127.0.0.1:1/obras"} << QStringLiteral("127.0.0.1");
    }

    // The copy goes from an existing local file to a server in reach, or it says why not.
    void copiaRechazada()
    {
        QFETCH(bool, conFichero);
        QFETCH(QStringList, argumentos);
        QFETCH(QString, motivo);
        pruebas::EntornoPrueba carpeta(QStringLiteral("es_ES"), false);
        if (conFichero)
            CrearBaseLocal(carpeta.Ruta(QStringLiteral("Corvelax.db")));
        const Salida salida =
            Ejecutar(carpeta.Carpeta(), QStringList{QStringLiteral("--copiar-al-servidor")} + argumentos);
        QCOMPARE(salida.codigo, 1);
        QVERIFY2(salida.errores.contains(motivo), qPrintable(salida.errores));
        QVERIFY(salida.normal.isEmpty());
    }

    // A local database copied onto the test's empty server database: the same rows,
    // every column; a second copy is refused; the program then opens on the server
    // and shows the copied work.
    void copiaAlServidor()
    {
        if (!pruebas::EnServidor())
            QSKIP("la copia va a un servidor PostgreSQL");
        pruebas::EntornoPrueba servidor(QStringLiteral("es_ES"), false);
        const QString local = servidor.Ruta(QStringLiteral("Corvelax.db"));
        const QStringList copiar{QStringLiteral("--copiar-al-servidor"), QStringLiteral("--base-datos"),
                                 servidor.TextoDestino()};
        pruebas::EscribirFichero(local, "no es una base de datos");
        Salida salida = Ejecutar(servidor.Carpeta(), copiar);
        QCOMPARE(salida.codigo, 1);
        QVERIFY2(salida.errores.contains(local), qPrintable(salida.errores));

        QVERIFY(QFile::remove(local));
        CrearBaseLocal(local);
        QCOMPARE(AbrirBaseDatos(local), Apertura::Abierta);
        const QStringList filas = Filas();
        CerrarBaseDatos();
        QCOMPARE(filas.size(), 12);
        salida = Ejecutar(servidor.Carpeta(), copiar);
        QVERIFY2(salida.codigo == 0, qPrintable(salida.errores));
        QCOMPARE(salida.normal, QStringLiteral("Copiados: 3 obras, 4 estaciones y 5 puntos, de %1 a %2.\n")
                                    .arg(local, servidor.Destino().Descripcion()));
        QCOMPARE(AbrirBaseDatos(servidor.Destino()), Apertura::Abierta);
        QCOMPARE(Filas(), filas);
        CerrarBaseDatos();

        salida = Ejecutar(servidor.Carpeta(), copiar);
        QCOMPARE(salida.codigo, 1);
        QVERIFY2(salida.errores.contains(QStringLiteral("ya tiene obras")), qPrintable(salida.errores));
        QVERIFY(salida.normal.isEmpty());

        pruebas::MensajesGrabados mensajes;
        QVERIFY(Main(servidor.Carpeta(), qEnvironmentVariable("CORVELA_RECURSOS"), servidor.Destino()));
        QTRY_VERIFY(FichaMostrada());
        frmFicha* ficha = FichaMostrada();
        QVERIFY(ficha->lblBaseDatos->text().endsWith(servidor.Destino().base));
        ficha->txtFields[1]->setText(QStringLiteral("Muñoz"));
        pruebas::ClicBarra(ficha->BarraFiles1, 3); // search by the client's name
        QCOMPARE(ficha->txtFields[0]->text(), QStringLiteral("1"));
        QCOMPARE(ficha->txtFields[1]->text(), QStringLiteral("Muñoz O'Brien"));
        QCOMPARE(ficha->ListView1->model()->rowCount(), 2);
        QCOMPARE(Filas(), filas);
        QVERIFY(mensajes.Mensajes().isEmpty());
        ficha->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(tst_LineaOrdenes)
#include "tst_LineaOrdenes.moc"
